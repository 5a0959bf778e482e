// The Excel import of a 100 000-row .xlsx workbook of 12 columns, as a web shop exports it:
// reading the workbook and importing every row into ExpressList in one transaction (on SQLite
// and, when PARVEL_TEST_PG_PORT names a running server, on PostgreSQL); for comparison the
// command-line converter xlsx2csv on the same file beside `parvel-batch sheet`; and loading the
// sheet into the dialog's grid.
#include "bench_postgres.h"
#include "db/database.h"
#include "db/schema.h"
#include "history/excel_import.h"
#include "history/import_header_guess.h"
#include "history/ui/sheet_grid_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QProcess>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

using namespace parvel;
using namespace parvel::bench;

namespace {

// Each benchmark that reads the sheet sees 100 000 data rows below one header row, so a full read
// yields 100 001 rows.
constexpr int kRows = 100000;
const QStringList kHeaders{"订单编号", "收货人",   "手机", "联系电话", "省份", "城市",
                           "区县",     "收货地址", "邮编", "宝贝标题", "数量", "买家留言"};

QTemporaryDir& folder()
{
    // One directory for the whole process holds the workbook, the SQLite files and the CSV
    // outputs; as a function-local static it is removed at exit, after every benchmark has run.
    static QTemporaryDir dir;
    return dir;
}

// Written once per run: texts through the shared-string table, phone numbers and counts as numbers.
QString workbook()
{
    // The lambda runs only on the first call, so the workbook is written once and every later
    // benchmark reuses the same file.
    static const QString path = [] {
        const QString file = folder().filePath(QStringLiteral("orders.xlsx"));
        lxw_workbook* book = workbook_new(file.toUtf8().constData());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "订单");
        for (int c = 0; c < kHeaders.size(); ++c)
            worksheet_write_string(sheet, 0, lxw_col_t(c), kHeaders.at(c).toUtf8().constData(), nullptr);
        for (int r = 1; r <= kRows; ++r) {
            const auto text = [&](int c, const QString& value) {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), value.toUtf8().constData(),
                                       nullptr);
            };
            // Every order number is distinct because it grows with r.
            text(0, QStringLiteral("TB%1").arg(20260000000LL + r));
            text(1, QStringLiteral("收货人%1").arg(r % 5000));
            // Stored as a number cell, not a string, so the reader has to handle numeric cells in
            // a text column.
            worksheet_write_number(sheet, lxw_row_t(r), 2, 13800000000.0 + r, nullptr);
            text(3, QStringLiteral("0755-%1").arg(80000000 + r));
            text(4, QStringLiteral("广东省"));
            text(5, QStringLiteral("深圳市"));
            text(6, QStringLiteral("南山区"));
            // The building and room numbers cycle with r; for example, r = 100 gives building 3
            // (100 % 97) and room 100.
            text(7, QStringLiteral("科技园南区%1栋%2室").arg(r % 97).arg(r % 1301));
            // The postcode is padded to three digits, so r = 7 gives 518007 and r = 1234 gives
            // 518234.
            text(8, QStringLiteral("518%1").arg(r % 1000, 3, 10, QLatin1Char('0')));
            text(9, QStringLiteral("纯棉T恤 %1号").arg(r % 40));
            // Counts run from 1 to 9 and are also numeric cells.
            worksheet_write_number(sheet, lxw_row_t(r), 10, r % 9 + 1, nullptr);
            // Only rows where r is a multiple of 3 carry a message; the other two rows in every
            // three get an empty text.
            text(11, r % 3 ? QString() : QStringLiteral("请尽快发货，谢谢"));
        }
        // libxlsxwriter writes the file to disk only here, so the path is usable only after this
        // call.
        workbook_close(book);
        return file;
    }();
    return path;
}

// On PostgreSQL the same database is dropped and recreated, so each call starts empty. On SQLite
// the run number picks a new file. The connection name also carries the run number, so no two
// Database objects share a Qt connection.
std::unique_ptr<Database> freshDatabase(bool postgres, int run)
{
    ConnectionSettings settings;
    if (postgres) {
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS parvel_bench_import"));
        runOnServer(QStringLiteral("CREATE DATABASE parvel_bench_import"));
        settings = bench::postgres(QStringLiteral("parvel_bench_import"));
    } else {
        settings.sqliteFile = folder().filePath(QStringLiteral("import%1.db").arg(run));
    }
    auto db = std::make_unique<Database>(QStringLiteral("bench_import_%1").arg(run), settings);
    if (!db->open())
        return nullptr;
    createSchema(*db, DatabaseRole::Main);
    return db;
}

// From the workbook file to the committed import.
void BM_ReadAndImportXlsx(benchmark::State& state)
{
    // The argument comes from the registration below: 0 selects SQLite, 1 selects PostgreSQL.
    const bool postgres = state.range(0) == 1;
    if (postgres && !postgresAvailable()) {
        state.SkipWithError("no PostgreSQL server (PARVEL_TEST_PG_PORT)");
        return;
    }
    const QString path = workbook();
    // The counter is shared by both engine variants, so every iteration gets its own file and
    // connection name.
    static int run = 0;
    for (auto _ : state) {
        // Building the empty database is kept out of the timing; the timed part starts with
        // reading the workbook.
        state.PauseTiming();
        auto db = freshDatabase(postgres, ++run);
        state.ResumeTiming();
        const SheetRows rows = Spreadsheet::open(path)->readSheet(0);
        // The first row is the header row, and the mapping is guessed from its texts alone. The
        // next check requires all 12 columns to be mapped.
        const ImportMapping mapping = guessImportMapping(rows.first().texts());
        if (mapping.size() != kHeaders.size()) {
            state.SkipWithError("not every column mapped");
            return;
        }
        const int saved =
            ExcelImport(*db, QStringLiteral("00000")).run(rows, mapping, "orders.xlsx", "订单$");
        benchmark::DoNotOptimize(saved);
    }
    // With three iterations this reports 300 000 items, so the rate shown is rows imported per
    // second.
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Reading the workbook alone.
void BM_ReadXlsx(benchmark::State& state)
{
    const QString path = workbook();
    for (auto _ : state)
        benchmark::DoNotOptimize(Spreadsheet::open(path)->readSheet(0).size());
}

// Importing rows already read (what "导入(E)" does after the grid is loaded).
void BM_ImportRows(benchmark::State& state)
{
    // The sheet is read once before the loop, so only the import is timed.
    const SheetRows rows = Spreadsheet::open(workbook())->readSheet(0);
    const ImportMapping mapping = guessImportMapping(rows.first().texts());
    // This counter starts at 100, keeping its file and connection names apart from those of
    // BM_ReadAndImportXlsx, whose counter counts up from 1.
    static int run = 100;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = freshDatabase(false, ++run);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            ExcelImport(*db, QStringLiteral("00000")).run(rows, mapping, "orders.xlsx", "订单$"));
    }
}

// The same workbook converted to CSV by xlsx2csv.
void BM_Xlsx2csv(benchmark::State& state)
{
    // The converter is searched for on PATH; an empty result means it was not found.
    const QString converter = QStandardPaths::findExecutable(QStringLiteral("xlsx2csv"));
    if (converter.isEmpty()) {
        state.SkipWithError("xlsx2csv is not installed");
        return;
    }
    const QString path = workbook();
    for (auto _ : state) {
        QProcess process;
        process.start(converter, {path, folder().filePath(QStringLiteral("orders.csv"))});
        // waitForFinished(-1) waits with no time limit. A process that fails to start, or exits
        // with a non-zero code, ends the benchmark with an error.
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("xlsx2csv failed");
            return;
        }
    }
}

// The same workbook written as CSV by `parvel-batch sheet` (the reader streaming into a file), to
// set beside xlsx2csv.
void BM_BatchSheet(benchmark::State& state)
{
    const QString path = workbook();
    for (auto _ : state) {
        QProcess process;
        // The CSV arrives on standard output, so that output is sent to a file in place of being
        // read through a pipe.
        process.setStandardOutputFile(folder().filePath(QStringLiteral("orders-batch.csv")));
        process.start(QStringLiteral(PARVEL_BATCH), {"--home", folder().filePath("home"), "sheet", path});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError("parvel-batch sheet failed");
            return;
        }
    }
}

// Reading the workbook and showing it in the import grid.
void BM_LoadGrid(benchmark::State& state)
{
    const QString path = workbook();
    for (auto _ : state) {
        SheetGridModel model;
        QTableView view;
        view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view.setModel(&model);
        view.resize(900, 400);
        // The view is shown, and events are processed after setRows, so the timed loop covers the
        // grid's layout and painting and not only the model load. main picks the offscreen
        // platform unless one is already set.
        view.show();
        model.setRows(Spreadsheet::open(path)->readSheet(0));
        QApplication::processEvents();
        benchmark::DoNotOptimize(model.rowCount());
    }
}

} // namespace

// Each variant runs exactly three iterations, because one iteration takes seconds rather than
// microseconds.
BENCHMARK(BM_ReadAndImportXlsx)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Xlsx2csv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BatchSheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    // A platform already set in the environment is kept; otherwise offscreen lets the grid
    // benchmark run with no display.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // QApplication has already removed Qt's own options from argc and argv, so only the benchmark
    // flags are left to parse.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
