// Rows per second of writeOperationLog on SQLite and, when PARVEL_TEST_PG_PORT names a running
// PostgreSQL server on 127.0.0.1 (user postgres), on PostgreSQL.
#include "bench_postgres.h"
#include "db/database.h"
#include "db/schema.h"
#include "shell/operation_log.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace parvel;
using namespace parvel::bench;

namespace {

// Each timed iteration writes one log row. The item count therefore equals the iteration count,
// and the reported rate is rows per second. A database that cannot be opened skips the benchmark,
// with the reason from open.
void writeLogRows(benchmark::State& state, const ConnectionSettings& settings)
{
    Database db(QStringLiteral("bench"), settings);
    QString error;
    if (!db.open(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    createSchema(db, DatabaseRole::Main);
    for (auto _ : state)
        writeOperationLog(db, QStringLiteral("00000"), QStringLiteral("系统"), QStringLiteral("主窗体"),
                          {QStringLiteral("登录")});
    state.SetItemsProcessed(state.iterations());
}

void BM_WriteOperationLogSqlite(benchmark::State& state)
{
    // The directory belongs to this function, so the SQLite file is deleted when the benchmark
    // returns.
    QTemporaryDir dir;
    ConnectionSettings s;
    s.sqliteFile = dir.filePath(QStringLiteral("bench.db"));
    writeLogRows(state, s);
}

void BM_WriteOperationLogPostgres(benchmark::State& state)
{
    if (!postgresAvailable()) {
        state.SkipWithError("PARVEL_TEST_PG_PORT not set");
        return;
    }
    // Dropping before creating removes whatever an earlier run left, so the log starts empty.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS parvel_bench_log"));
    runOnServer(QStringLiteral("CREATE DATABASE parvel_bench_log"));
    writeLogRows(state, postgres(QStringLiteral("parvel_bench_log")));
    // FORCE ends any session still connected to the database, so the drop does not fail.
    runOnServer(QStringLiteral("DROP DATABASE IF EXISTS parvel_bench_log WITH (FORCE)"));
}

} // namespace

BENCHMARK(BM_WriteOperationLogSqlite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_WriteOperationLogPostgres)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
