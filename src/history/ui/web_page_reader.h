#pragma once

#include "history/tracking_page_reader.h"

#include <QElapsedTimer>
#include <QTimer>

class QWebEngineView;

namespace parvel {

// Reads a tracking page the way a person sees it: loads it in a browser view (normally hidden)
// and, once the load is over, waits for the page to settle: the document is taken when it has
// not changed for the quiet period, so a state that the page's scripts write after the load (or
// fetch from their server) is read as shown. A page that never settles is taken as it stands at
// the time-out. A page the server answers with an HTTP error is read as empty (it tells nothing);
// a load that fails otherwise, or gives no document within the time-out, is a failed read. A new
// read stops the previous load.
class WebPageReader : public TrackingPageReader
{
    Q_OBJECT

public:
    // view is not owned; the reader must not be used once it is gone.
    explicit WebPageReader(QWebEngineView* view, QObject* parent = nullptr);

    static constexpr int kQuietMs = 1000;
    static constexpr int kPollMs = 200;

    void setTimeout(int ms) { m_timeout.setInterval(ms); }
    int timeout() const { return m_timeout.interval(); }
    void setQuietPeriod(int ms) { m_quietMs = ms; }

    void read(const QUrl& address) override;
    void cancel() override;

private:
    void loadFinished(bool ok);
    // 0 when no HTTP status came (no connection, a refused address).
    void loadFailed(int httpStatus);
    void poll();
    void documentRead(int read, const QVariant& html);
    void deliver(const QString& html);
    void timedOut();

    QWebEngineView* m_view = nullptr;
    QTimer m_timeout;
    QTimer m_poll;
    QElapsedTimer m_sinceChange;
    int m_quietMs = kQuietMs;
    QUrl m_address;
    // The document as last read while the page settles; null before the load is over.
    QString m_snapshot;
    bool m_settling = false;
    // Counts reads (and cancellations), so a result that arrives for an earlier one is dropped.
    int m_read = 0;
    bool m_reading = false;
    // The load that ends a read is the one that started after it; the end of a stopped earlier
    // load may still arrive first.
    bool m_loadStarted = false;
};

} // namespace parvel
