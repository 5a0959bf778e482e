#pragma once

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace parvel {

// One HTTP GET at a time: the tracking request (whose answer is the address of the tracking
// page) or the page itself. A new client for every call; any failure (no answer, an HTTP error,
// a time-out) is reported as failed(), and httpStatus() tells an answer with an HTTP error
// status (404, 500 ...) from no answer at all (0).
class TrackingFetcher : public QObject
{
    Q_OBJECT

public:
    static constexpr int kTimeoutMs = 20000;

    explicit TrackingFetcher(QObject* parent = nullptr) : QObject(parent) {}

    void fetch(const QUrl& url);
    // The HTTP status of the last failed fetch; 0 when the server gave no answer.
    int httpStatus() const { return m_httpStatus; }

signals:
    void fetched(const QString& body);
    void failed();

private:
    QNetworkAccessManager* m_client = nullptr;
    int m_httpStatus = 0;
};

} // namespace parvel
