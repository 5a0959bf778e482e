#pragma once

// Databases a benchmark builds once and shares among its runs.

#include "bench_postgres.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <map>
#include <memory>

namespace parvel::bench {

// The engines a benchmark runs on (its first argument).
enum BenchEngine { kSqlite, kPostgres };

// The database a benchmark builds once per engine and shares among its runs: a SQLite file in a
// temporary folder, or a new PostgreSQL database that release() drops again.
class SharedDatabases
{
public:
    using Build = std::function<void(const Database&)>;

    SharedDatabases(QString postgresName, Build build)
        : m_postgresName(std::move(postgresName)), m_build(std::move(build))
    {
    }

    // The engine's database, built on first use; nullptr (and the state skipped) when unavailable.
    const Database* get(BenchEngine engine, benchmark::State& state)
    {
        if (auto found = m_shared.find(engine); found != m_shared.end())
            return found->second->db.get();
        auto shared = std::make_unique<Shared>();
        ConnectionSettings settings;
        if (engine == kPostgres) {
            if (!postgresAvailable()) {
                state.SkipWithError("PARVEL_TEST_PG_PORT not set");
                return nullptr;
            }
            runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_postgresName));
            runOnServer(
                QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(m_postgresName));
            settings = postgres(m_postgresName);
        } else {
            settings.sqliteFile = shared->dir.filePath(QStringLiteral("bench.db"));
        }
        shared->db = std::make_unique<Database>(m_postgresName + QString::number(int(engine)), settings);
        QString error;
        if (!shared->db->open(&error)) {
            state.SkipWithError(qPrintable(error));
            return nullptr;
        }
        m_build(*shared->db);
        const Database* db = shared->db.get();
        m_shared[engine] = std::move(shared);
        return db;
    }

    // Closes every database and drops the PostgreSQL one.
    void release()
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
    Build m_build;
    std::map<BenchEngine, std::unique_ptr<Shared>> m_shared;
};

} // namespace parvel::bench
