#pragma once

#include <QString>

namespace parvel {

enum class Engine { Sqlite, Postgres };

// Where one database lives. For SQLite a file; for PostgreSQL either a libpq service name or
// host/port/dbname/user. A PostgreSQL password is never held here: libpq reads it from its
// password file.
struct ConnectionSettings
{
    Engine engine = Engine::Sqlite;
    QString sqliteFile;
    QString service;
    QString host;
    int port = 0;
    QString databaseName;
    QString user;
    int connectTimeoutSeconds = 5;
};

} // namespace parvel
