/*
 * Runs each GET on a fresh QNetworkAccessManager and reports one outcome per request; replacing
 * the client is what lets an older request's late answer be recognized and ignored.
 */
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
    // Reset so that httpStatus() speaks only of this request.
    m_httpStatus = 0;
    m_client = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = m_client->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
        // Queued for deletion first, so every path below frees the reply.
        reply->deleteLater();
        // A request that a newer one replaced may still finish before its client is gone.
        if (reply->manager() != m_client)
            return;
        if (reply->error() != QNetworkReply::NoError) {
            // The status attribute is empty when no HTTP answer came, so toInt() gives 0.
            m_httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            qWarning().noquote() << "tracking:" << (m_httpStatus > 0 ? "HTTP error from" : "no answer from")
                                 << TrackingSettings::loggable(url) << reply->error() << m_httpStatus;
            emit failed();
            return;
        }
        // The body is decoded as UTF-8 whatever the server declares.
        emit fetched(QString::fromUtf8(reply->readAll()));
    });
}

} // namespace parvel
