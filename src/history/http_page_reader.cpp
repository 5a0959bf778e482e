/*
 * read() marks a read pending; the first fetcher answer then clears the mark and reports it once,
 * and any answer arriving after cancel() is dropped.
 */
#include "history/http_page_reader.h"

#include "history/tracking_fetcher.h"

#include <utility>

namespace parvel {

HttpPageReader::HttpPageReader(QObject* parent)
    : TrackingPageReader(parent), m_fetcher(new TrackingFetcher(this))
{
    connect(m_fetcher, &TrackingFetcher::fetched, this, [this](const QString& body) {
        if (std::exchange(m_reading, false))
            emit pageRead(body);
    });
    connect(m_fetcher, &TrackingFetcher::failed, this, [this] {
        if (!std::exchange(m_reading, false))
            return;
        // An HTTP error status (404 ...) counts as a page read with no text; only no answer at all
        // is pageFailed().
        if (m_fetcher->httpStatus() > 0)
            emit pageRead(QString());
        else
            emit pageFailed();
    });
}

void HttpPageReader::read(const QUrl& address)
{
    m_reading = true;
    m_fetcher->fetch(address);
}

void HttpPageReader::cancel()
{
    m_reading = false;
}

} // namespace parvel
