#pragma once

// The PostgreSQL server of a benchmark run: PARVEL_TEST_PG_PORT on 127.0.0.1, user postgres
// (the same server ./test starts).

#include "db/database.h"

#include <QTemporaryDir>
#include <QtGlobal>
#include <memory>

namespace parvel::bench {

inline bool postgresAvailable()
{
    return qEnvironmentVariableIntValue("PARVEL_TEST_PG_PORT") > 0;
}

inline ConnectionSettings postgres(const QString& databaseName)
{
    ConnectionSettings s;
    s.engine = Engine::Postgres;
    s.host = QStringLiteral("127.0.0.1");
    s.port = qEnvironmentVariableIntValue("PARVEL_TEST_PG_PORT");
    s.user = QStringLiteral("postgres");
    s.databaseName = databaseName;
    return s;
}

// Runs a statement on the server's maintenance database (create or drop a bench database).
inline void runOnServer(const QString& sql)
{
    Database admin(QStringLiteral("bench_admin"), postgres(QStringLiteral("postgres")));
    if (admin.open())
        admin.exec(sql);
}

// A database of its own for a benchmark: on PostgreSQL a new, empty database `postgresName` (one
// left by an earlier run is dropped first), on SQLite the file bench.db in `folder`; opened under
// `connectionName`. Nothing, with the reason in *error, when the engine cannot be reached.
inline std::unique_ptr<Database> openFreshDatabase(bool onPostgres, const QString& postgresName,
                                                   const QTemporaryDir& folder, const QString& connectionName,
                                                   QString* error)
{
    ConnectionSettings settings;
    if (onPostgres) {
        if (!postgresAvailable()) {
            *error = QStringLiteral("PARVEL_TEST_PG_PORT not set");
            return nullptr;
        }
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(postgresName));
        runOnServer(
            QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(postgresName));
        settings = postgres(postgresName);
    } else {
        settings.sqliteFile = folder.filePath(QStringLiteral("bench.db"));
    }
    auto db = std::make_unique<Database>(connectionName, settings);
    if (!db->open(error))
        return nullptr;
    return db;
}

} // namespace parvel::bench
