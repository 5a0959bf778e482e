#include "history/tracking_fetcher.h"

#include "history/tracking_settings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

namespace parvel {

void TrackingFetcher::fetch(const QUrl& url)
{
    if (m_client)
        m_client->deleteLater();
    m_client = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_client->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        reply->deleteLater();
        // A request that a newer one replaced may still finish before its client is gone.
        if (reply->manager() != m_client)
            return;
        if (reply->error() != QNetworkReply::NoError) {
            qWarning().noquote() << "tracking: no answer from" << TrackingSettings::loggable(url)
                                 << reply->error();
            emit failed();
            return;
        }
        emit fetched(QString::fromUtf8(reply->readAll()));
    });
}

} // namespace parvel
