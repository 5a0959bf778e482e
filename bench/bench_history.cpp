// The history list over 1 000 000 saved waybills on SQLite and, when PARVEL_TEST_PG_PORT names a
// running PostgreSQL server on 127.0.0.1 (user postgres), on PostgreSQL: opening "全部历史单据"
// (the count and the first rows), Ctrl+End, the date windows, "收件人 包含" searches of one, two and
// more characters (common and rare texts) and a "快递单号 等于" search to their first rows as the
// window opens them (a search's count stops at HistoryListing::kCountLimit), the whole count of a
// common text that follows, and exporting 100 000 rows to .xlsx. The process's peak resident memory
// is reported with each result.
#include "db/database.h"
#include "db/schema.h"
#include "history/history_export.h"
#include "history/history_listing.h"
#include "history/ui/history_list_model.h"
#include "shared_bench_databases.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

using namespace parvel;
using namespace parvel::bench;

namespace {

constexpr int kWaybills = 1000000;
constexpr int kPerDay = 300;
const QString kPostgresName = QStringLiteral("parvel_bench_history");

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

// A million waybills in one statement, 300 a day up to today; names, companies, phone numbers and
// waybill numbers vary from row to row.
void buildHistory(const Database& db)
{
    createSchema(db, DatabaseRole::Main);
    const bool pg = db.engine() == Engine::Postgres;
    const QString numbers =
        pg ? QStringLiteral("SELECT i FROM generate_series(CAST(1 AS BIGINT),%1) AS n(i)").arg(kWaybills)
           : QStringLiteral(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) SELECT i FROM n")
                 .arg(kWaybills);
    const QString day =
        pg ? QStringLiteral("CURRENT_DATE - CAST((%1 - i) / %2 AS INTEGER)").arg(kWaybills).arg(kPerDay)
           : QStringLiteral("date('now','localtime', '-' || ((%1 - i) / %2) || ' days')")
                 .arg(kWaybills)
                 .arg(kPerDay);
    const QString text = QStringLiteral("CAST(%1 AS VARCHAR(20))");
    const QString columns =
        QStringLiteral("FLCode,PaLi,ReportName,AddDate,Sign,ZY1,ZY2,ZY8,ZY9,DW1,DW2,DW8,DW9,DW10,"
                       "QT1,QT4,QT8,QT9,ZDY1,GX1");
    const QString values =
        QStringLiteral(
            "i, i, CASE WHEN i % 3 = 0 THEN '顺丰' ELSE 'EMS' END, %1, %2, "
            "'寄件人' || %3, '寄件公司' || %4, '广东省深圳市南山区科技园' || %5 || '号', "
            "'139' || %6, '收件人' || %7, '收件公司' || %8, '北京市海淀区中关村大街' || %5 || '号', "
            "'138' || %9, '010' || %10, '服装', '00' || %11, '1', '2.5', '备注' || %5, %12")
            .arg(day, QStringLiteral("(i % 2 = 0)"), text.arg(QStringLiteral("(i * 7) % 5003")),
                 text.arg(QStringLiteral("i % 997")), text.arg(QStringLiteral("i")),
                 text.arg(QStringLiteral("10000000 + i")), text.arg(QStringLiteral("(i * 7919) % 99991")),
                 text.arg(QStringLiteral("(i * 31) % 4001")), text.arg(QStringLiteral("20000000 + i")),
                 text.arg(QStringLiteral("30000000 + (i * 13) % 9999999")),
                 text.arg(QStringLiteral("1000000000 + i")), QStringLiteral("(i % 5 = 0)"));
    Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO ExpressList(%1) SELECT %2 FROM (%3) AS numbers")
                .arg(columns, values, numbers));
    transaction.commit();
    // What autovacuum does soon after a bulk load; it lets PostgreSQL answer from the indexes alone.
    db.exec(pg ? QStringLiteral("VACUUM ANALYZE ExpressList") : QStringLiteral("ANALYZE"));
}

SharedBenchDatabases& histories()
{
    static SharedBenchDatabases shared(kPostgresName, QStringLiteral("bench_history_"), &buildHistory);
    return shared;
}

const Database* sharedHistory(BenchEngine engine, benchmark::State& state)
{
    return histories().get(engine, state);
}

void BM_BuildHistory(benchmark::State& state)
{
    for (auto _ : state)
        if (!sharedHistory(BenchEngine(state.range(0)), state))
            return;
    state.SetItemsProcessed(kWaybills);
    state.counters["peak_MB"] = peakMegabytes();
}

// The listings the benchmarks open: a date window (0 = all), or a search of one text.
struct Listing
{
    const char* label;
    int dateWindow;
    const char* field;
    const char* text;
    HistoryFilter::Match match;
};

constexpr auto kContains = HistoryFilter::Match::Contains;
const Listing kListings[] = {
    {"全部历史单据", 0, nullptr, nullptr, kContains},
    {"最近三天单据", 1, nullptr, nullptr, kContains},
    {"最近一年单据", 5, nullptr, nullptr, kContains},
    {"收件人 包含 收件人4711", 0, "DW1", "收件人4711", kContains},
    {"收件人 包含 张 (none)", 0, "DW1", "张", kContains},
    {"快递单号 等于", 0, "QT4", "001000500000", HistoryFilter::Match::Equals},
    {"收件电话 包含 4711", 0, "DW10", "4711", kContains},
    {"收件人 包含 人 (every waybill)", 0, "DW1", "人", kContains},
    {"收件人 包含 件人 (every waybill)", 0, "DW1", "件人", kContains},
    {"收件人 包含 人0 (rare)", 0, "DW1", "人0", kContains},
};

HistoryFilter filterOf(int which)
{
    const Listing& listing = kListings[which];
    HistoryFilter filter = HistoryFilter::dateWindow(listing.dateWindow, QDate::currentDate());
    if (listing.field)
        filter.addText(QString::fromUtf8(listing.field), QString::fromUtf8(listing.text), listing.match);
    return filter;
}

const char* labelOf(int which)
{
    return kListings[which].label;
}

// Opening a listing as the window does: the count (stopping at the limit for a search), then the
// first rows the grid shows.
void BM_FirstRows(benchmark::State& state)
{
    const Database* db = sharedHistory(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const int which = int(state.range(1));
    HistoryListModel model;
    for (auto _ : state) {
        auto listing = std::make_shared<HistoryListing>(*db, filterOf(which));
        const HistoryListing::Opening opening = listing->open();
        model.load(listing, opening.counted, opening.complete);
        benchmark::DoNotOptimize(model.index(0, 24).data());
    }
    state.counters["rows"] = model.listedCount();
    state.counters["length_known"] = model.isLengthKnown();
    state.counters["peak_MB"] = peakMegabytes();
    state.SetLabel(labelOf(which));
}

// The whole count of a search listed from a provisional count, made after the pause.
void BM_WholeCount(benchmark::State& state)
{
    const Database* db = sharedHistory(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const int which = int(state.range(1));
    HistoryListing listing(*db, filterOf(which));
    if (listing.open().complete)
        state.SkipWithError("not a common text");
    int total = 0;
    for (auto _ : state)
        total = listing.count();
    state.counters["rows"] = total;
    state.SetLabel(labelOf(which));
}

// Ctrl+End in "全部历史单据" just opened.
void BM_CtrlEnd(benchmark::State& state)
{
    const Database* db = sharedHistory(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    auto listing = std::make_shared<HistoryListing>(*db, HistoryFilter());
    const int total = listing->count();
    HistoryListModel model;
    QVariant serial;
    for (auto _ : state) {
        state.PauseTiming();
        model.load(listing, total);
        state.ResumeTiming();
        serial = model.index(total - 1, 1).data();
    }
    if (serial.toInt() != kWaybills)
        state.SkipWithError("wrong last row");
    state.counters["peak_MB"] = peakMegabytes();
}

// Exporting the last 100 000 waybills (the newest 334 days), every column.
void BM_Export100k(benchmark::State& state)
{
    const Database* db = sharedHistory(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    HistoryFilter filter;
    filter.to = QDate::currentDate();
    filter.from = filter.to.addDays(-(100000 / kPerDay - 1));
    const HistoryListing listing(*db, filter);
    QList<HistoryExport::Column> columns;
    for (int c = 0; c < 92; ++c)
        columns << HistoryExport::Column{c, 80};
    QTemporaryDir dir;
    int rows = 0;
    for (auto _ : state) {
        QString error;
        if (!HistoryExport(listing, columns)
                 .write(
                     dir.filePath(QStringLiteral("export.xlsx")),
                     [&rows](int written, int) { rows = written; }, &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["rows"] = rows;
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_BuildHistory)
    ->Arg(kSqlite)
    ->Arg(kPostgres)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstRows)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_WholeCount)
    ->ArgsProduct({{kSqlite, kPostgres}, {7, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CtrlEnd)->Arg(kSqlite)->Arg(kPostgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Export100k)
    ->Arg(kSqlite)
    ->Arg(kPostgres)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, histories());
}
