#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

class Database;

// The index behind "contains" searches of saved waybills' texts, so a search for part of a name
// or number does not read every waybill. SQLite: an FTS5 table with the trigram tokenizer, kept
// in step with ExpressList by triggers (rowid = FLCode). PostgreSQL: GIN indexes of pg_trgm on
// the columns themselves, which serve LIKE '%text%'; the extension must be installable by the
// connecting user (a superuser, or the database owner since pg_trgm is a trusted extension).
// Without the index the searches still work, only slower.
class TextSearchIndex
{
public:
    // The waybill columns the index covers (the search dialog's text conditions).
    static QStringList waybillFields();
    static QString sqliteTable() { return QStringLiteral("ExpressListText"); }

    // Creates what is missing and fills a new SQLite index from the waybills already saved.
    static void create(const Database& db);
    // Whether the SQLite index table exists (PostgreSQL needs no other statement form).
    static bool hasSqliteTable(const Database& db);
};

} // namespace parvel
