#pragma once

#include "history/tracking_page_reader.h"

namespace parvel {

class TrackingFetcher;

// Reads a tracking page with a plain HTTP GET: the HTML as the server sends it, before any of
// the page's scripts has run. Enough for pages that are written on the server; the walk's
// default, and what runs where no browser engine is at hand.
class HttpPageReader : public TrackingPageReader
{
    Q_OBJECT

public:
    explicit HttpPageReader(QObject* parent = nullptr);

    void read(const QUrl& address) override;
    void cancel() override;

private:
    TrackingFetcher* m_fetcher = nullptr;
    // The fetcher answers the last request only, but an abandoned one may still answer.
    bool m_reading = false;
};

} // namespace parvel
