#include "history/ui/web_page_reader.h"

#include "history/tracking_fetcher.h"
#include "history/tracking_settings.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtDebug>
#include <utility>

namespace parvel {

WebPageReader::WebPageReader(QWebEngineView* view, QObject* parent) : TrackingPageReader(parent), m_view(view)
{
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(TrackingFetcher::kTimeoutMs);
    connect(&m_timeout, &QTimer::timeout, this, &WebPageReader::timedOut);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_loadStarted = m_reading; });
    connect(m_view, &QWebEngineView::loadFinished, this, &WebPageReader::loadFinished);
}

void WebPageReader::read(const QUrl& address)
{
    cancel();
    if (!TrackingSettings::isWebAddress(address)) {
        qWarning().noquote() << "tracking: not a web address, not loaded";
        emit pageFailed();
        return;
    }
    m_address = address;
    m_reading = true;
    m_timeout.start();
    m_view->load(address);
}

void WebPageReader::cancel()
{
    ++m_read;
    m_timeout.stop();
    if (!std::exchange(m_reading, false))
        return;
    m_loadStarted = false;
    m_view->stop();
}

void WebPageReader::loadFinished(bool ok)
{
    if (!m_reading || !m_loadStarted)
        return;
    if (!ok) {
        qWarning().noquote() << "tracking: the page did not load:" << TrackingSettings::loggable(m_address);
        cancel();
        emit pageFailed();
        return;
    }
    const int read = m_read;
    const QPointer<WebPageReader> self(this);
    m_view->page()->runJavaScript(QStringLiteral("document.documentElement.outerHTML"),
                                  [self, read](const QVariant& html) {
                                      if (self)
                                          self->documentRead(read, html);
                                  });
}

void WebPageReader::documentRead(int read, const QVariant& html)
{
    if (!m_reading || read != m_read)
        return;
    m_reading = false;
    m_loadStarted = false;
    m_timeout.stop();
    emit pageRead(html.toString());
}

void WebPageReader::timedOut()
{
    if (!m_reading)
        return;
    qWarning().noquote() << "tracking: the page gave no document within" << m_timeout.interval()
                         << "ms:" << TrackingSettings::loggable(m_address);
    cancel();
    emit pageFailed();
}

} // namespace parvel
