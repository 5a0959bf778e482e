#pragma once

#include "db/database.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace parvel::test {

// Engines a database test runs on: SQLite always; PostgreSQL when ./test started a server and
// exported PARVEL_TEST_PG_PORT (and optionally PARVEL_TEST_PG_HOST, PARVEL_TEST_PG_USER).
QList<Engine> testEngines();
QString engineName(Engine engine);
bool postgresAvailable();
// The test server's settings for one of its databases.
ConnectionSettings postgresServer(const QString& databaseName);

// A fresh, empty database for one test: a file in a temporary folder, or a new PostgreSQL
// database that is dropped again when the object goes.
class ScratchDatabase
{
public:
    explicit ScratchDatabase(Engine engine);
    ~ScratchDatabase();

    ConnectionSettings settings() const { return m_settings; }
    // A new connection to this database under a unique connection name.
    std::unique_ptr<Database> connect() const;

private:
    Engine m_engine;
    QTemporaryDir m_dir;
    ConnectionSettings m_settings;
};

} // namespace parvel::test
