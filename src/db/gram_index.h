#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace parvel {

class Database;

// What the text indexes of the address books (ContactTextIndex) and of the waybill history
// (TextSearchIndex) have in common, so a search for part of a text reads only the rows that may
// hold it, whatever the length of the text.
//
// SQLite: an FTS5 table over a table's search columns (external content, so the texts are not
// stored twice), tokenized into one-, two- and three-character pieces (SqliteGramTokenizer) and
// kept in step by triggers. A text of up to three characters is looked for as its one piece, a
// longer one as every distinct three-character piece of it. PostgreSQL: per column a pg_trgm GIN
// index (texts of three or more characters, LIKE / ILIKE), a GIN index of the column's characters
// (one character; two as well where nothing better is there) and, where asked for, a GIN index of
// the column's two-character pieces (two characters: their characters alone narrow a text badly
// when both are common, digits say).
//
// The indexes only narrow: letters are folded, longer texts are found by their pieces anywhere,
// so the caller keeps its exact test beside the index's condition.
class GramIndex
{
public:
    static constexpr int kPieceLength = 3;

    // A condition on the indexed table's own columns, with its bound values.
    struct Condition
    {
        QString sql;
        QVariantList values;
    };

    // An FTS5 table `name` over `columns` of the table `content`, whose integer column `key` (unique,
    // never null; "rowid" for the table's own rowid) is the index's rowid.
    struct SqliteTable
    {
        QString name;
        QString content;
        QString key;
        QStringList columns;
    };

    static bool sqliteTableExists(const Database& db, const QString& name);
    // Creates the FTS5 table and its triggers and fills it from the rows already there; nothing
    // when it exists. Throws SqlError (a SQLite without FTS5, for one).
    static void createSqliteTable(const Database& db, const SqliteTable& table);
    // Makes an existing FTS5 table anew from its table's rows.
    static void rebuildSqliteTable(const Database& db, const QString& name);
    // Creates the missing indexes of `columns` of `table`, those of two-character pieces too when
    // `withPairs`. Without pg_trgm or the pieces' function (the connecting user may not be
    // allowed to make them) those texts go without their index; `searches` names them in the
    // warning.
    static void createPostgresIndexes(const Database& db, const QString& table, const QStringList& columns,
                                      const QString& searches, bool withPairs = false);
    // The columns of `table` that have an index of two-character pieces, in lower case.
    static QStringList postgresPairColumns(const Database& db, const QString& table);

    // Whether a text is shorter than a piece, so that pg_trgm cannot narrow it and the character
    // index serves it instead.
    static bool isShort(const QString& text);
    // The FTS5 query of a text in one column of the table.
    static QString sqliteMatch(const QString& column, const QString& text);
    // PostgreSQL: the rows whose column may hold a short `text` (letters in either case): through
    // the index of two-character pieces when `pairs` (the column has it) and the text has two
    // characters, otherwise through the character index.
    static Condition postgresShortText(const QString& column, const QString& text, bool pairs = false);
};

} // namespace parvel
