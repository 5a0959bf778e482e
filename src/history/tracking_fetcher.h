#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace parvel {

// One HTTP GET at a time: the tracking request (whose answer is the address of the tracking
// page) or the page itself. A new client for every call; any failure (no answer, an HTTP error,
// a time-out) is reported as failed().
class TrackingFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 20000;

    explicit TrackingFetcher(QObject* parent = nullptr) : QObject(parent) {}

    void fetch(const QUrl& url);

signals:
    void fetched(const QString& body);
    void failed();

private:
    QNetworkAccessManager* m_client = nullptr;
};

} // namespace parvel
