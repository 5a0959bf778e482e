#pragma once

#include "db/gram_index.h"

#include <QString>
#include <QStringList>

namespace parvel {

class Database;

// The index behind the address books' "contains" searches (Btype, Ztype: the sixteen fields and
// PinYin), so a keystroke does not read every contact, whatever the length of the text.
//
// SQLite: an FTS5 table per book ("BtypeGrams") over the book's rows (rowid = the contact's rowid).
// PostgreSQL: per column a pg_trgm GIN index (texts of three or more characters, ILIKE) and a GIN
// index of the column's characters (one or two characters). See GramIndex.
//
// The index only narrows: candidates() names a superset of the rows holding the text, and the
// caller keeps its exact test (ContainsSearch) beside it.
//
// VACUUM and VACUUM INTO keep the rowids of these tables (their unique FLCode index lets SQLite
// copy rows as they are), so a snapshot keeps a valid index; rebuild() makes it anew from the
// rows should a database ever come from elsewhere.
class ContactTextIndex
{
public:
    // A condition on the contact table's own columns, with its bound values.
    using Condition = GramIndex::Condition;

    // The books the index covers with their search columns.
    static QStringList tables();
    static QStringList columns(const QString& table);
    static QString sqliteTable(const QString& table) { return table + QStringLiteral("Grams"); }

    // Creates what is missing and fills a new SQLite index from the rows already there.
    static void create(const Database& db);
    // Makes the SQLite index anew from the rows (nothing to do on PostgreSQL).
    static void rebuild(const Database& db);

    ContactTextIndex(const Database& db, const QString& table);

    // Whether the index can serve searches here (the SQLite table exists; on PostgreSQL always:
    // without the indexes the conditions still hold, only slower).
    bool usable() const { return m_usable; }
    // The rows that may hold `text` in `column` (a search column of the table); empty when the
    // text is empty or the index is not usable.
    Condition candidates(const QString& column, const QString& text) const;

    // The column as the exact test beside candidates() names it: on PostgreSQL, for a text of one
    // or two characters, in a form pg_trgm's index cannot take (it would hand over every row).
    static QString exactTestColumn(const Database& db, const QString& column, const QString& text);

    // How many rows candidates() names, counted up to `limit` from the index alone.
    int countCandidatesUpTo(const QString& column, const QString& text, int limit) const;

private:
    const Database& m_db;
    QString m_table;
    bool m_usable = false;
};

} // namespace parvel
