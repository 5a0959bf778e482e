#pragma once

// The PostgreSQL server of a benchmark run: PARVEL_TEST_PG_PORT on 127.0.0.1, user postgres
// (the same server ./test starts).

#include "db/database.h"

#include <QtGlobal>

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

} // namespace parvel::bench
