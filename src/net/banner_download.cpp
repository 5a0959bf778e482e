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
    AtomicFile file(path);
    QString cause;
    if (!file.open(&cause) || !picture.image.save(&file.device(), "BMP") || !file.commit(&cause)) {
        qWarning().noquote() << "login banner not stored:" << path << cause;
        return false;
    }
    return true;
}

} // namespace parvel
