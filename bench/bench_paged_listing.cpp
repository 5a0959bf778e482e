// A listing of 1 000 000 rows of a wide table (two key columns, 24 text columns) in a paged grid
// model, on SQLite and, when PARVEL_TEST_PG_PORT names a running PostgreSQL server on 127.0.0.1
// (user postgres), on PostgreSQL: the count and the first page of a freshly opened listing,
// Ctrl+End (the last page), dragging the scroll bar to the middle (a page 500 000 rows from either
// end), and the page after one shown (scrolling on by key).
#include "db/database.h"
#include "db/keyset_paging.h"
#include "shared_bench_databases.h"
#include "shell/ui/page_rows.h"
#include "shell/ui/paged_table_model.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace parvel;
using namespace parvel::bench;

namespace {

constexpr int kRows = 1000000;
constexpr int kTextColumns = 24;
const QString kPostgresName = QStringLiteral("parvel_bench_paged_listing");
const KeysetPaging kPaging({QStringLiteral("Day"), QStringLiteral("Id")});

QString textColumn(int n)
{
    return QStringLiteral("T%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A million rows in one statement: the numbers come from the server (a recursive CTE on
// SQLite, generate_series on PostgreSQL), every text column a short text of its own.
void buildListing(const Database& db)
{
    QStringList columns{QStringLiteral("Day INTEGER NOT NULL"), QStringLiteral("Id INTEGER NOT NULL")};
    QStringList names{QStringLiteral("Day"), QStringLiteral("Id")};
    QStringList values{QStringLiteral("i/500"), QStringLiteral("i")};
    for (int c = 1; c <= kTextColumns; ++c) {
        columns << textColumn(c) + QStringLiteral(" VARCHAR(40)");
        names << textColumn(c);
        values
            << QStringLiteral("'字段%1-' || CAST((i*%2)%%3 AS VARCHAR(12))").arg(c).arg(c * 7 + 1).arg(99991);
    }
    db.exec(QStringLiteral("CREATE TABLE WideListing(%1)").arg(columns.join(QLatin1Char(','))));
    const QString numbers =
        db.engine() == Engine::Postgres
            ? QStringLiteral("SELECT i FROM generate_series(1,%1) AS n(i)").arg(kRows)
            : QStringLiteral(
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) SELECT i FROM n")
                  .arg(kRows);
    Transaction transaction(db);
    db.exec(QStringLiteral("INSERT INTO WideListing(%1) SELECT %2 FROM (%3) AS numbers")
                .arg(names.join(QLatin1Char(',')), values.join(QLatin1Char(',')), numbers));
    db.exec(QStringLiteral("CREATE INDEX WideListingOrder ON WideListing(Day,Id)"));
    transaction.commit();
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("ANALYZE WideListing"));
}

// The grid model over the listing, as a history window would make it.
class WideListingModel : public PagedTableModel
{
public:
    explicit WideListingModel(const Database& db) : m_db(db) {}

    void open() { startListing(KeysetPaging::countRows(m_db, QStringLiteral("FROM WideListing"), {})); }
    void open(int total) { startListing(total); }

    int columnCount(const QModelIndex& = {}) const override { return 2 + kTextColumns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int r = index.row();
        if (role != Qt::DisplayRole || !const_cast<WideListingModel*>(this)->ensureLoaded(r))
            return {};
        return m_rows.at(r / pageRows(), r % pageRows())->value(index.column());
    }

protected:
    int readRows(int page, const PageSeek& seek, int keep) override
    {
        QVariantList params;
        kPaging.bindSeek(params, seek);
        QSqlQuery query =
            m_db.query(QStringLiteral("SELECT * FROM WideListing WHERE 1=1") + kPaging.seek(seek), params);
        QList<QVariantList> rows;
        while (query.next()) {
            QVariantList row;
            for (int c = 0; c < 2 + kTextColumns; ++c)
                row << query.value(c);
            rows << row;
        }
        return m_rows.store(page, rows, seek, keep);
    }
    QVariantList rowKey(int page, int index) const override { return m_rows.at(page, index)->mid(0, 2); }
    void dropPage(int page) override { m_rows.drop(page); }
    void clearRows() override { m_rows.clear(); }

private:
    const Database& m_db;
    PageRows<QVariantList> m_rows;
};

SharedBenchDatabases& listings()
{
    static SharedBenchDatabases shared(kPostgresName, QStringLiteral("bench_listing_"), &buildListing);
    return shared;
}

const Database* sharedListing(BenchEngine engine, benchmark::State& state)
{
    return listings().get(engine, state);
}

void BM_BuildListing(benchmark::State& state)
{
    for (auto _ : state)
        if (!sharedListing(BenchEngine(state.range(0)), state))
            return;
    state.SetItemsProcessed(kRows);
}

// Opening the listing: the count, then the first page.
void BM_FirstPageAfterCount(benchmark::State& state)
{
    const Database* db = sharedListing(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    WideListingModel model(*db);
    for (auto _ : state) {
        model.open();
        benchmark::DoNotOptimize(model.index(0, 2).data());
    }
    state.counters["rows"] = model.rowCount();
}

// A page read in a freshly opened listing (count known): the row of the jump, 0 for the last
// row, 1 for the middle, 2 for the page after the middle one (read by key).
void BM_Jump(benchmark::State& state)
{
    const Database* db = sharedListing(BenchEngine(state.range(0)), state);
    if (!db)
        return;
    const int where = int(state.range(1));
    const int row = where == 0 ? kRows - 1 : kRows / 2 + (where == 2 ? PagedTableModel::kDefaultPageRows : 0);
    WideListingModel model(*db);
    QVariant value;
    for (auto _ : state) {
        state.PauseTiming();
        model.open(kRows);
        if (where == 2)
            model.ensureLoaded(kRows / 2);
        state.ResumeTiming();
        value = model.index(row, 1).data();
    }
    if (value.toInt() != row + 1)
        state.SkipWithError("wrong row read");
    state.SetLabel(where == 0 ? "last row" : where == 1 ? "middle" : "page after the middle");
}

} // namespace

BENCHMARK(BM_BuildListing)
    ->Arg(kSqlite)
    ->Arg(kPostgres)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_FirstPageAfterCount)->Arg(kSqlite)->Arg(kPostgres)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Jump)
    ->ArgsProduct({{kSqlite, kPostgres}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv)
{
    return runBenchmarks(argc, argv, listings());
}
