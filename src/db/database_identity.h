#pragma once

#include "db/schema.h"

#include <QString>

namespace parvel {

class Database;

// Whether a database that exists already is one of this program's, told before anything is
// written to it: another program's file must stay as it is, byte for byte.
namespace database_identity {

// Main: the address books, the waybills, the templates, the users and a CONF row (whose kind
// marker and version the login checks). Configuration: the window layouts and print choices.
bool holdsOurTables(const Database& db, DatabaseRole role);

// A SQLite file checked on a read-only connection: no journal mode set, no header rewritten.
// A file that is empty or not SQLite at all is not ours either. `detail` says what was found.
bool isOurSqliteFile(const QString& path, DatabaseRole role, QString* detail);

} // namespace database_identity
} // namespace parvel
