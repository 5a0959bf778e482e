#pragma once

#include <QString>

namespace parvel {

class Database;

// Copies the main database, while it is open and in use, to folder/file as a SQLite database
// of the main tables (VACUUM INTO for SQLite; a table-by-table copy for PostgreSQL), so that a
// backup restores into either engine. The copy is written beside the target and renamed over
// it only when complete. Returns false (with the reason in *error) when it failed, e.g. for a
// folder that does not exist.
bool copyMainDatabase(const Database& main, const QString& folder, const QString& file,
                      QString* error = nullptr);

} // namespace parvel
