/*
 * Drives the tracking walk as a chain of asynchronous steps: tick() picks a row and asks the
 * fetcher for a page address, addressFetched() hands that address to the page reader, and
 * pageRead() evaluates the HTML and signs off a delivered waybill before nextRow() rearms the
 * timer. m_waiting records which answer the walk expects, so isWaitingFor() drops a late or stray
 * signal from the fetcher or the reader. Every failure goes through fail(), which stops the walk
 * without advancing m_row, so resume() retries the same row while start() first resets it to zero.
 */
#include "history/batch_tracking.h"

#include "db/sql_error.h"
#include "history/courier_tracking_code.h"
#include "history/http_page_reader.h"
#include "history/tracking_fetcher.h"
#include "history/tracking_page.h"
#include "history/ui/history_grid_access.h"
#include "history/waybill_sign_off.h"

#include <QtDebug>

namespace parvel {

namespace {

// Read from column kSigned to skip a row and written there after a sign-off; it is the same text
// HistoryColumns::signedText() gives.
const QString kSignedText = QStringLiteral("已签收");

} // namespace

BatchTracking::BatchTracking(HistoryGridAccess& grid, const Database& main, const TrackingSettings& settings,
                             TrackingPageReader* reader, QObject* parent)
    : QObject(parent), m_grid(grid), m_main(main), m_settings(settings), m_fetcher(new TrackingFetcher(this)),
      m_reader(reader ? reader : new HttpPageReader(this))
{
    // Single-shot, so each step arms exactly one next tick and no tick fires while a request is
    // still outstanding.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BatchTracking::tick);
    connect(m_fetcher, &TrackingFetcher::fetched, this, &BatchTracking::addressFetched);
    // A positive HTTP status means the service answered with an error; zero or less means no
    // answer came, which gets the network-failure message instead.
    connect(m_fetcher, &TrackingFetcher::failed, this, [this] {
        const int status = m_fetcher->httpStatus();
        failWhile(Waiting::Address,
                  status > 0 ? tracking_message::serviceError(status) : tracking_message::networkFailure());
    });
    connect(m_reader, &TrackingPageReader::pageRead, this, &BatchTracking::pageRead);
    connect(m_reader, &TrackingPageReader::pageFailed, this, [this] {
        failWhile(Waiting::Page, QStringLiteral("跟踪网页打不开：") + tracking_message::networkFailure());
    });
}

void BatchTracking::setIntervals(int requestMs, int skipMs)
{
    m_requestInterval = requestMs;
    m_skipInterval = skipMs;
}

bool BatchTracking::start()
{
    if (!m_settings.problem().isEmpty())
        return false;
    // Cancels a page read still in flight and clears the wait state before the row goes back to
    // zero.
    stop();
    m_row = 0;
    return resume();
}

bool BatchTracking::resume()
{
    // A second resume while running would rearm the timer and start a new request over one still
    // outstanding.
    if (m_running || !m_settings.problem().isEmpty())
        return false;
    m_running = true;
    m_waiting = Waiting::Nothing;
    m_stallMessage.clear();
    // Reported at once so a view shows the current row before the first tick.
    emit progress(m_row, m_grid.rowCount());
    m_timer.start(m_skipInterval);
    return true;
}

QString BatchTracking::rowText() const
{
    // m_row is 0-based, so m_row 2 reads as "第3行".
    return QStringLiteral("第%1行（快递单号%2）")
        .arg(m_row + 1)
        .arg(m_grid.cell(m_row, tracking_column::kWaybillNumber));
}

void BatchTracking::stop()
{
    // Only a page read is cancelled; an address fetch in flight finishes, and its answer is then
    // ignored because m_waiting is Nothing.
    if (m_waiting == Waiting::Page)
        m_reader->cancel();
    m_running = false;
    m_waiting = Waiting::Nothing;
    m_timer.stop();
}

void BatchTracking::tick()
{
    if (!m_running)
        return;
    emit progress(m_row, m_grid.rowCount());
    // rowCount() is read on every tick, so a grid that has shrunk ends the walk at its new end.
    if (m_row >= m_grid.rowCount()) {
        stop();
        emit finished();
        return;
    }
    if (m_grid.cell(m_row, tracking_column::kSigned) == kSignedText) {
        nextRow(m_skipInterval);
        return;
    }
    // The code is empty for a template name the courier table lacks; the request is still sent and
    // the service's answer decides.
    const QString code = courierTrackingCode(m_grid.cell(m_row, tracking_column::kTemplate));
    m_waiting = Waiting::Address;
    m_fetcher->fetch(m_settings.requestUrl(code, m_grid.cell(m_row, tracking_column::kWaybillNumber)));
}

void BatchTracking::addressFetched(const QString& body)
{
    if (!isWaitingFor(Waiting::Address))
        return;
    // The body should be a bare address; trimming removes a trailing newline or surrounding
    // spaces.
    const QUrl address(body.trimmed());
    if (!TrackingSettings::isWebAddress(address)) {
        qWarning().noquote() << "tracking: the service answered no page address";
        fail(tracking_message::noAddress());
        return;
    }
    // Set before read(), so a pageRead signal emitted during read() is still accepted.
    m_waiting = Waiting::Page;
    emit pageOpened(address);
    m_reader->read(address);
}

void BatchTracking::pageRead(const QString& html)
{
    if (!isWaitingFor(Waiting::Page))
        return;
    m_waiting = Waiting::Nothing;
    evaluate(html);
    // A looked-up row waits the request interval; only signed rows advance at the shorter skip
    // interval.
    nextRow(m_requestInterval);
}

bool BatchTracking::isWaitingFor(Waiting answer) const
{
    return m_running && m_waiting == answer;
}

void BatchTracking::failWhile(Waiting answer, const QString& reason)
{
    // A late answer to a stopped walk, or to what it no longer waits for, changes nothing.
    if (isWaitingFor(answer))
        fail(reason);
}

void BatchTracking::evaluate(const QString& html)
{
    const TrackingVerdict verdict = evaluateTrackingPage(html);
    if (!verdict.delivered)
        return;
    // toInt() gives 0 for a cell that is not a number.
    const int key = m_grid.cell(m_row, tracking_column::kKey).toInt();
    try {
        const WaybillSignOff signOff(m_main);
        QDateTime written = verdict.signTime;
        // With a time from the page, signAt() writes it and returns false when no row was written;
        // without one, signNow() returns the time it wrote, which is invalid when nothing was
        // written. In both cases the grid is left unchanged.
        if (written.isValid() ? !signOff.signAt(key, written) : !(written = signOff.signNow(key)).isValid())
            return;
        m_grid.setCell(m_row, tracking_column::kSignTime,
                       written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        m_grid.setCell(m_row, tracking_column::kSigned, kSignedText);
    } catch (const SqlError& error) {
        qWarning().noquote() << "tracking: waybill" << key << "not signed off:" << error.what();
    }
}

void BatchTracking::fail(const QString& reason)
{
    stop();
    // rowText() still names the failed row because m_row has not been advanced.
    m_stallMessage = rowText() + QStringLiteral("：") + reason;
    emit stalled();
}

void BatchTracking::nextRow(int delayMs)
{
    // Advancing here is the only way m_row grows, so every stall or stop resumes at the row it was
    // on.
    ++m_row;
    m_timer.start(delayMs);
}

} // namespace parvel
