// `parvel-batch waybill --template 示例模板 --data FILE --save` of N rows (every row a new recipient,
// one sender, the template numbering its waybills) into a fresh home, on SQLite and, when
// PARVEL_TEST_PG_PORT names a running PostgreSQL server on 127.0.0.1 (user postgres), on
// PostgreSQL. One run per iteration; ms_per_row (wall time) says whether the time grows with the
// rows alone, cpu_ms_per_row is parvel-batch's own processor time (on a busy machine the wall
// time follows the load).
//
// bench_batch_save --benchmark_filter='Sqlite/10000|Postgres/10000'   (the argument is N)
#include "bench_postgres.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/data_module.h"
#include "waybill/demo_template.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace parvel;
using namespace parvel::bench;

namespace {

const QString kPostgresName = QStringLiteral("parvel_bench_batch_save");

// A home opened once as a first start opens it, numbering on; its connect.ini names the engine.
class SaveHome
{
public:
    explicit SaveHome(bool onPostgres) : m_home(m_dir.path())
    {
        m_home.ensureFolders();
        if (onPostgres) {
            for (const QString& name : {kPostgresName, kPostgresName + QStringLiteral("_config")}) {
                runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                runOnServer(
                    QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
            }
            QFile ini(m_home.connectIni());
            if (ini.open(QIODevice::WriteOnly))
                ini.write(
                    QStringLiteral("[Database]\nDriver=postgresql\nHost=127.0.0.1\nPort=%1\nUser=postgres\n"
                                   "DatabaseName=%2\n")
                        .arg(qEnvironmentVariableIntValue("PARVEL_TEST_PG_PORT"))
                        .arg(kPostgresName)
                        .toUtf8());
        }
        DataModule data(m_home, ConnectIni::read(m_home.connectIni(), m_home.dataDir()), &addDemoTemplate);
        if (!data.open())
            return;
        data.main().exec(
            QStringLiteral(
                "UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Suffix=?,Effect=?,Qty=? WHERE FullName=?"),
            {true, QStringLiteral("SF"), QStringLiteral("100000000"), QString(), QString(), 1,
             QStringLiteral("示例模板")});
        m_ok = true;
    }

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }

    // A data file of `rows` waybills, each to a recipient of its own.
    QString dataFile(int rows) const
    {
        const QString path = m_dir.filePath(QStringLiteral("rows.csv"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write("寄件人,寄件人地址,收件人,收件人地址,收件人手机,物品内容\n");
        for (int row = 0; row < rows; ++row)
            file.write(
                QStringLiteral("张三,深圳市南山区科技园,收件人%1,广州市天河区体育西路%1号,13912345678,文件\n")
                    .arg(row)
                    .toUtf8());
        return path;
    }

private:
    QTemporaryDir m_dir;
    AppHome m_home;
    bool m_ok = false;
};

// User and system time of the finished children.
double childCpuSeconds()
{
    struct rusage usage
    {
    };
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void saveRows(benchmark::State& state, bool onPostgres)
{
    if (onPostgres && !postgresAvailable()) {
        state.SkipWithError("PARVEL_TEST_PG_PORT not set");
        return;
    }
    const int rows = int(state.range(0));
    double seconds = 0;
    const double cpuBefore = childCpuSeconds();
    for (auto _ : state) {
        state.PauseTiming();
        SaveHome home(onPostgres);
        const QString data = home.dataFile(rows);
        if (!home.ok() || data.isEmpty()) {
            state.SkipWithError("home not made");
            break;
        }
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(QStringLiteral(PARVEL_BATCH),
                      {QStringLiteral("--home"), home.path(), QStringLiteral("waybill"),
                       QStringLiteral("--template"), QStringLiteral("示例模板"), QStringLiteral("--data"),
                       data, QStringLiteral("--save")});
        if (!process.waitForFinished(-1) || process.exitCode() != 0) {
            state.SkipWithError(process.readAllStandardError().constData());
            break;
        }
        seconds += double(timer.nsecsElapsed()) / 1e9;
    }
    state.counters["ms_per_row"] = seconds * 1000.0 / double(rows) / double(state.iterations());
    state.counters["cpu_ms_per_row"] =
        (childCpuSeconds() - cpuBefore) * 1000.0 / double(rows) / double(state.iterations());
}

void BM_BatchSaveSqlite(benchmark::State& state)
{
    saveRows(state, false);
}
void BM_BatchSavePostgres(benchmark::State& state)
{
    saveRows(state, true);
}
BENCHMARK(BM_BatchSaveSqlite)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_BatchSavePostgres)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
