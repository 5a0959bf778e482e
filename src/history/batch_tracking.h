#pragma once

#include "history/tracking_settings.h"

#include <QObject>
#include <QTimer>

namespace parvel {

class Database;
class HistoryGridAccess;
class TrackingFetcher;
class TrackingPageReader;

// Walks every data row of a history grid and signs off the waybills whose tracking page reports
// delivery. Rows already signed ("已签收" in column 5) are passed over kSkipIntervalMs apart;
// every other row is looked up: the tracking request (an HTTP GET), then the page it names,
// read by the page reader; a delivered waybill is signed off with the page's time (the current
// time when the page gives none) and the grid shows it. Consecutive requests are at least the
// request interval apart. A page answered with an HTTP error tells nothing: the waybill is not
// delivered and the walk goes on. A tracking request that fails (no answer, an HTTP error, an
// answer that is no address) or a page that does not come at all stops the walk at its row
// (stalled(), with stallMessage()); resume() tries that row again and goes on. The grid's last
// row ends the walk (finished()).
class BatchTracking : public QObject
{
    Q_OBJECT

public:
    static constexpr int kRequestIntervalMs = 4000;
    static constexpr int kSkipIntervalMs = 100;

    // Pages are read by reader (not owned; used only while the walk runs and by stop()); without
    // one, by plain HTTP GETs.
    BatchTracking(HistoryGridAccess& grid, const Database& main, const TrackingSettings& settings,
                  TrackingPageReader* reader = nullptr, QObject* parent = nullptr);

    // Shorter waits for tests.
    void setIntervals(int requestMs, int skipMs);
    int currentRow() const { return m_row; }
    bool isRunning() const { return m_running; }

    // Starts at the first row; false (and nothing sent) when the settings are not usable.
    bool start();
    void stop();
    // Goes on from the row where the walk stalled or was stopped; false when it cannot.
    bool resume();
    // Why the walk stalled, naming the row (1-based) and its waybill number.
    QString stallMessage() const { return m_stallMessage; }
    // The row and waybill number the walk stands at, for the user ("第3行（快递单号SF1）").
    QString rowText() const;

signals:
    void progress(int row, int rowCount);
    // The address of the tracking page about to be read (for a view that shows it).
    void pageOpened(const QUrl& address);
    void finished();
    void stalled();

private:
    enum class Waiting { Nothing, Address, Page };

    void tick();
    void addressFetched(const QString& body);
    void pageRead(const QString& html);
    bool isWaitingFor(Waiting answer) const;
    void failWhile(Waiting answer, const QString& reason);
    void evaluate(const QString& html);
    void fail(const QString& reason);
    void nextRow(int delayMs);

    HistoryGridAccess& m_grid;
    const Database& m_main;
    TrackingSettings m_settings;
    TrackingFetcher* m_fetcher = nullptr;
    TrackingPageReader* m_reader = nullptr;
    QTimer m_timer;
    int m_requestInterval = kRequestIntervalMs;
    int m_skipInterval = kSkipIntervalMs;
    int m_row = 0;
    bool m_running = false;
    Waiting m_waiting = Waiting::Nothing;
    QString m_stallMessage;
};

// Grid columns the tracking reads and writes.
namespace tracking_column {
constexpr int kKey = 1;
constexpr int kTemplate = 2;
constexpr int kSignTime = 4;
constexpr int kSigned = 5;
constexpr int kWaybillNumber = 44;
} // namespace tracking_column

} // namespace parvel
