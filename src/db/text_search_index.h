#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

class Database;

// The index behind "包含" searches of saved waybills' texts, so a search for part of a name or
// number, of any length, does not read every waybill. SQLite: an FTS5 table of one- to
// three-character pieces over ExpressList (external content, rowid = FLCode), kept in step by
// triggers. PostgreSQL: per field a pg_trgm GIN index (texts of three or more characters), a GIN
// index of the field's characters (one) and one of its two-character pieces (two). See GramIndex;
// the extension and the pieces' function must be installable by the connecting user (a superuser,
// or the database owner since pg_trgm is a trusted extension). Without the indexes the searches
// still work, only slower.
class TextSearchIndex
{
public:
    // The waybill columns the index covers (the search dialog's text conditions).
    static QStringList waybillFields();
    static QString sqliteTable() { return QStringLiteral("ExpressListGrams"); }
    // The trigram table earlier versions kept; a database that has it gets the new table instead.
    static QString formerSqliteTable() { return QStringLiteral("ExpressListText"); }

    // Creates what is missing and fills a new SQLite index from the waybills already saved.
    static void create(const Database& db);
    // Whether the SQLite index table exists (PostgreSQL needs no other statement form).
    static bool hasSqliteTable(const Database& db);
};

} // namespace parvel
