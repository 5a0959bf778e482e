#pragma once

#include "history/tracking_page_reader.h"

#include <QTimer>

class QWebEngineView;

namespace parvel {

// Reads a tracking page the way a person sees it: loads it in a browser view (normally hidden)
// and, once the load is over, takes the document as its scripts have left it. Pages that write
// their delivery state with script are read as shown. A load that fails, or that has not given
// its document within the time-out, is a failed read; a new read stops the previous load.
class WebPageReader : public TrackingPageReader
{
    Q_OBJECT

public:
    // view is not owned; the reader must not be used once it is gone.
    explicit WebPageReader(QWebEngineView* view, QObject* parent = nullptr);

    void setTimeout(int ms) { m_timeout.setInterval(ms); }
    int timeout() const { return m_timeout.interval(); }

    void read(const QUrl& address) override;
    void cancel() override;

private:
    void loadFinished(bool ok);
    void documentRead(int read, const QVariant& html);
    void timedOut();

    QWebEngineView* m_view = nullptr;
    QTimer m_timeout;
    QUrl m_address;
    // Counts reads (and cancellations), so a result that arrives for an earlier one is dropped.
    int m_read = 0;
    bool m_reading = false;
    // The load that ends a read is the one that started after it; the end of a stopped earlier
    // load may still arrive first.
    bool m_loadStarted = false;
};

} // namespace parvel
