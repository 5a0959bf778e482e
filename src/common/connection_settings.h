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
    // How long a statement waits for another desk's lock (a save in progress) before it gives
    // up with the busy message: SQLite's busy timeout, PostgreSQL's lock_timeout.
    int lockWaitSeconds = 30;
    // SQLite: opened read-only, without setting its journal mode (a file that is looked at, or
    // a folder or disk that cannot be written to).
    bool readOnly = false;
};

} // namespace parvel
