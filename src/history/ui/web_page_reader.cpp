/*
 * Loads an address in a web view and emits the page's HTML once scripts stop changing it. read()
 * resets the state, starts the time-out and loads the page. loadFinished() starts polling; poll()
 * asks for outerHTML, and documentRead() compares each answer with the last until it holds for the
 * quiet period, then deliver() emits pageRead(). loadFailed() and timedOut() end a read early, and
 * m_read drops answers that belong to earlier reads.
 */
#include "history/ui/web_page_reader.h"

#include "history/tracking_fetcher.h"
#include "history/tracking_settings.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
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
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &WebPageReader::poll);
    // Only a load started during a read counts, so the end of an earlier load is ignored.
    connect(m_view, &QWebEngineView::loadStarted, this, [this] { m_loadStarted = m_reading; });
    connect(m_view, &QWebEngineView::loadFinished, this, &WebPageReader::loadFinished);
    // A failed load is judged by its loading information, which comes after loadFinished().
    connect(m_view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // An HTTP error passes its status; any other failure passes 0, which loadFailed() reports
        // as pageFailed().
        if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            loadFailed(info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode()
                                                                                         : 0);
    });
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
    m_settling = false;
    m_snapshot = QString();
    m_timeout.start();
    m_view->load(address);
}

void WebPageReader::cancel()
{
    ++m_read;
    m_timeout.stop();
    m_poll.stop();
    m_settling = false;
    // The view is stopped only when a read was running; otherwise cancel() only bumps the count.
    if (!std::exchange(m_reading, false))
        return;
    m_loadStarted = false;
    m_view->stop();
}

void WebPageReader::loadFinished(bool ok)
{
    if (!m_reading || !m_loadStarted)
        return;
    if (!ok)
        return; // loadFailed() follows

    // Scripts may still be writing the page: read it until it stays the same for a while.
    m_settling = true;
    m_sinceChange.start();
    poll();
    m_poll.start();
}

void WebPageReader::loadFailed(int httpStatus)
{
    if (!m_reading || !m_loadStarted)
        return;
    qWarning().noquote() << "tracking: the page did not load:" << TrackingSettings::loggable(m_address)
                         << "HTTP status" << httpStatus;
    cancel();
    if (httpStatus > 0)
        emit pageRead(QString()); // the server answered, with an error: nothing about delivery
    else
        emit pageFailed();
}

void WebPageReader::poll()
{
    if (!m_reading || !m_settling)
        return;
    const int read = m_read;
    // The weak pointer and the read count drop an answer that arrives after destruction or after a
    // newer read.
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
    const QString document = html.toString();
    // The first answer, or a changed one, restarts the quiet clock. With 200 ms polls and a 1000
    // ms quiet period, the first unchanged poll at least a second after the last change delivers.
    if (m_snapshot.isNull() || document != m_snapshot) {
        m_snapshot = document;
        m_sinceChange.start();
        return;
    }
    if (m_sinceChange.elapsed() >= m_quietMs)
        deliver(document);
}

void WebPageReader::deliver(const QString& html)
{
    // State is cleared before the signal, so a slot that starts a new read finds the reader idle.
    m_reading = false;
    m_settling = false;
    m_loadStarted = false;
    m_timeout.stop();
    m_poll.stop();
    emit pageRead(html);
}

void WebPageReader::timedOut()
{
    if (!m_reading)
        return;
    // Without a finished load there is no snapshot, and the read fails.
    if (m_settling && !m_snapshot.isNull()) {
        // Loaded but never quiet: read as it stands.
        deliver(m_snapshot);
        return;
    }
    qWarning().noquote() << "tracking: the page gave no document within" << m_timeout.interval()
                         << "ms:" << TrackingSettings::loggable(m_address);
    cancel();
    emit pageFailed();
}

} // namespace parvel
