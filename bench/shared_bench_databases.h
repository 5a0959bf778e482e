#pragma once

// Databases a benchmark program fills once per engine and shares between its benchmarks.

#include "bench_postgres.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>

namespace parvel::bench {

// The engines a benchmark runs on (its first argument).
enum BenchEngine { kSqlite, kPostgres };

class SharedBenchDatabases
{
public:
    using Fill = std::function<void(const Database&)>;

    // `postgresName` is the PostgreSQL database made (and dropped by clear()); `fill` builds the
    // content of a fresh database.
    SharedBenchDatabases(QString postgresName, QString connectionPrefix, Fill fill)
        : m_postgresName(std::move(postgresName)), m_connectionPrefix(std::move(connectionPrefix)),
          m_fill(std::move(fill))
    {
    }

    // The filled database of the engine, built on first use; nullptr (and the state skipped) when
    // the engine is unavailable.
    const Database* get(BenchEngine engine, benchmark::State& state)
    {
        const bool onPostgres = engine == kPostgres;
        if (auto found = m_shared.find(onPostgres); found != m_shared.end())
            return found->second->db.get();
        auto shared = std::make_unique<Shared>();
        QString error;
        shared->db = openFreshDatabase(onPostgres, m_postgresName, shared->dir,
                                       m_connectionPrefix + QString::number(int(onPostgres)), &error);
        if (!shared->db) {
            state.SkipWithError(qPrintable(error));
            return nullptr;
        }
        m_fill(*shared->db);
        const Database* db = shared->db.get();
        m_shared[onPostgres] = std::move(shared);
        return db;
    }

    // Closes the databases and drops the PostgreSQL one.
    void clear()
    {
        m_shared.clear();
        if (postgresAvailable())
            runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_postgresName));
    }

private:
    struct Shared
    {
        QTemporaryDir dir;
        std::unique_ptr<Database> db;
    };

    QString m_postgresName;
    QString m_connectionPrefix;
    Fill m_fill;
    std::map<bool, std::unique_ptr<Shared>> m_shared;
};

// The main() of a benchmark program over shared databases: runs the registered benchmarks, then
// drops the databases.
inline int runBenchmarks(int argc, char** argv, SharedBenchDatabases& shared)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    shared.clear();
    return 0;
}

} // namespace parvel::bench
