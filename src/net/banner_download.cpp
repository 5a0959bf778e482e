#include "net/banner_download.h"

#include "common/atomic_file.h"
#include "common/picture_reader.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtDebug>

namespace parvel {

namespace {

// The picture as a BMP file at `path`, in place only when complete; false with the reason.
bool storeBmp(const QImage& image, const QString& path, QString* cause)
{
    AtomicFile file(path);
    if (!file.open(cause))
        return false;
    if (!image.save(&file.device(), "BMP")) {
        // The disk refused a block while the picture was written, or the encoder gave up.
        if (!file.failed(cause))
            *cause = QStringLiteral("the picture could not be encoded as BMP");
        return false;
    }
    return file.commit(cause);
}

} // namespace

bool BannerDownload::fetch(const QUrl& url, const QString& path, int timeoutMs)
{
    if (!url.isValid() || url.isRelative())
        return false;
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxBytes)
            reply->abort();
    });
    deadline.start(timeoutMs);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const bool ok = reply->error() == QNetworkReply::NoError;
    const QByteArray bytes = ok ? reply->readAll() : QByteArray();
    if (!ok)
        qWarning().noquote() << "login banner not fetched:" << reply->errorString();
    reply->deleteLater();
    if (!ok || bytes.isEmpty())
        return false;

    // A small file may declare a huge picture: the size is checked before it is decoded.
    const PictureReader::Result picture = PictureReader::banner().read(bytes);
    if (!picture.ok()) {
        qWarning().noquote() << "login banner: the answer is not a picture of at most"
                             << PictureReader::banner().largest();
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString cause;
    if (!storeBmp(picture.image, path, &cause)) {
        qWarning().noquote() << "login banner not stored:" << path << cause;
        return false;
    }
    return true;
}

} // namespace parvel
