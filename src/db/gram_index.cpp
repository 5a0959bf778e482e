/*
 * Builds and queries the substring indexes for both engines. On SQLite, createSqliteTable makes an
 * external-content FTS5 table and its insert, delete and update triggers in one transaction, then
 * fills it with a rebuild; sqliteMatch turns a search text into an AND of quoted, column-scoped
 * pieces. On PostgreSQL, createPostgresIndexes reads the existing index names once and runs CREATE
 * only for missing trigram, character and pair indexes. postgresPairColumns recovers the columns
 * with a pair index from those same names, so pairsIndexName is the naming rule both sides depend
 * on.
 */
#include "db/gram_index.h"

#include "db/database.h"
#include "db/sqlite_gram_tokenizer.h"

#include <QSet>
#include <QSqlQuery>
#include <QtDebug>

namespace parvel {
namespace {

// Prefixes each column for a trigger's VALUES list: {"DW1","DW2"} with "new." gives
// "new.DW1,new.DW2"; an empty list gives an empty string.
QString joined(const QStringList& columns, const QString& prefix)
{
    QStringList names;
    for (const QString& column : columns)
        names << prefix + column;
    return names.join(QLatin1Char(','));
}

// The two-character pieces of a text, as an index expression may use them (no subquery there).
const QString kPairsFunction = QStringLiteral("parvel_text_pairs");

// Looks the function up in pg_proc first, so an existing one costs no CREATE; tryExec's result
// tells whether creating it worked. The body returns overlapping pairs: "abcd" gives {ab,bc,cd}, a
// one-character text an empty array. IMMUTABLE is what lets an index expression use it.
bool createPairsFunction(const Database& db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname=?"), {kPairsFunction}).toInt() >
        0)
        return true;
    return db.tryExec(
        QStringLiteral("CREATE OR REPLACE FUNCTION %1(t text) RETURNS text[] LANGUAGE sql "
                       "IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT ARRAY(SELECT substr(t, i, 2) "
                       "FROM generate_series(1, char_length(t) - 1) AS i) $$")
            .arg(kPairsFunction));
}

// The table is lowered because PostgreSQL stores unquoted names folded to lower case in
// pg_indexes.
QSet<QString> postgresIndexNames(const Database& db, const QString& table)
{
    QSet<QString> names;
    QSqlQuery query = db.query(
        QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname=current_schema() AND tablename=?"),
        {table.toLower()});
    while (query.next())
        names.insert(query.value(0).toString());
    return names;
}

QString pairsIndexName(const QString& table, const QString& column)
{
    // Lowered to match the catalogue: ("Btype","DW1") gives "btype_dw1_pairs", the shape
    // postgresPairColumns cuts apart.
    return (table + QLatin1Char('_') + column + QStringLiteral("_pairs")).toLower();
}

QString quotedPiece(QString piece)
{
    // Doubling quotes makes the piece one FTS5 string: a"b becomes "a""b", so quotes and operator
    // characters are searched literally.
    piece.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + piece + QLatin1Char('"');
}

} // namespace

bool GramIndex::sqliteTableExists(const Database& db, const QString& name)
{
    // Matches a name of any kind in sqlite_master, not only tables.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=?"), {name}).toInt() > 0;
}

void GramIndex::createSqliteTable(const Database& db, const SqliteTable& table)
{
    if (sqliteTableExists(db, table.name))
        return;
    const QString& index = table.name;
    const QString names = table.columns.join(QLatin1Char(','));
    // With "rowid" the FTS rowid is the content's own rowid, so no content_rowid option is given
    // and the update trigger need not watch a key column.
    const bool ownRowid = table.key == QLatin1String("rowid");
    const QString insertNew =
        QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(new.%3,%4);")
            .arg(index, names, table.key, joined(table.columns, QStringLiteral("new.")));
    // External content: the old values tell the index which pieces to take away.
    const QString deleteOld =
        QStringLiteral("INSERT INTO %1(%1,rowid,%2) VALUES('delete',old.%3,%4);")
            .arg(index, names, table.key, joined(table.columns, QStringLiteral("old.")));
    // Changes of other columns (moving a contact, signing a waybill off) leave the index alone.
    const QString watched = ownRowid ? names : table.key + QLatin1Char(',') + names;
    const QString keyOption = ownRowid ? QString() : QStringLiteral(", content_rowid='%1'").arg(table.key);
    // The table, its triggers and the first fill are committed together.
    Transaction transaction(db);
    db.exec(
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3'%4, tokenize='%5', detail=column)")
            .arg(index, names, table.content, keyOption, QLatin1String(SqliteGramTokenizer::kName)));
    db.exec(QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON %2 BEGIN %3 END")
                .arg(index, table.content, insertNew));
    db.exec(QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON %2 BEGIN %3 END")
                .arg(index, table.content, deleteOld));
    // The old pieces are removed before the new ones go in; a change of the key column fires it
    // too, since that moves the index row.
    db.exec(QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                .arg(index, watched, table.content, deleteOld, insertNew));
    // Triggers catch only later changes; 'rebuild' reads every row already in the content table.
    db.exec(QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild')").arg(index));
    transaction.commit();
}

void GramIndex::rebuildSqliteTable(const Database& db, const QString& name)
{
    db.exec(QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild')").arg(name));
}

void GramIndex::createPostgresIndexes(const Database& db, const QString& table, const QStringList& columns,
                                      const QString& searches, bool withPairs)
{
    // Even CREATE INDEX IF NOT EXISTS waits for every open write on the table: an opening desk
    // would queue behind (and hold up) the others. Only what is missing is made.
    const QSet<QString> existing = postgresIndexNames(db, table);
    // Names are compared lowered, as the catalogue holds them; the statement still carries %1,
    // filled with the name here.
    const auto create = [&db, &existing](const QString& name, const QString& statement) {
        if (!existing.contains(name.toLower()))
            db.exec(statement.arg(name));
    };
    // pg_extension is checked first so no CREATE EXTENSION runs when pg_trgm is there; a failed
    // install yields false.
    const bool trigrams =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_extension WHERE extname='pg_trgm'")).toInt() > 0 ||
        db.tryExec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    if (!trigrams)
        qWarning().noquote() << "pg_trgm cannot be installed:" << searches
                             << "of three or more characters run without their index";
    const bool pairs = withPairs && createPairsFunction(db);
    if (withPairs && !pairs)
        qWarning().noquote() << "the function" << kPairsFunction << "cannot be made:" << searches
                             << "of two characters are narrowed by their characters alone";
    for (const QString& column : columns) {
        const QString stem = table + QLatin1Char('_') + column;
        // A single multi-argument arg() substitutes in one pass, so the inserted "%1" survives for
        // create() to fill.
        if (trigrams)
            create(stem + QStringLiteral("_trgm"),
                   QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3 gin_trgm_ops)")
                       .arg(QStringLiteral("%1"), table, column));
        // Always made: string_to_array with a NULL delimiter splits the lowered text into single
        // characters.
        create(stem + QStringLiteral("_chars"),
               QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin "
                              "(string_to_array(lower(%3),NULL))")
                   .arg(QStringLiteral("%1"), table, column));
        if (pairs)
            create(pairsIndexName(table, column),
                   QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 USING gin (%3(lower(%4)))")
                       .arg(QStringLiteral("%1"), table, kPairsFunction, column));
    }
}

QStringList GramIndex::postgresPairColumns(const Database& db, const QString& table)
{
    const QString prefix = table.toLower() + QLatin1Char('_');
    const QString suffix = QStringLiteral("_pairs");
    QStringList columns;
    // For prefix "btype_", "btype_dw1_pairs" yields "dw1".
    for (const QString& name : postgresIndexNames(db, table)) {
        if (name.startsWith(prefix) && name.endsWith(suffix))
            columns << name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
    }
    // Sorted because QSet gives no order.
    columns.sort();
    return columns;
}

bool GramIndex::isShort(const QString& text)
{
    // Counts code points, so a surrogate pair is one character; "ab" is short, "abc" is not.
    return text.toUcs4().size() < kPieceLength;
}

QString GramIndex::sqliteMatch(const QString& column, const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    QStringList pieces;
    // Up to three characters the text is one piece, which the tokenizer also emits.
    if (characters.size() <= kPieceLength) {
        pieces << text;
    } else {
        QSet<QString> seen;
        // A sliding window without repeats: "ababa" gives aba and bab.
        for (qsizetype first = 0; first + kPieceLength <= characters.size(); ++first) {
            const QString piece = QString::fromUcs4(characters.constData() + first, kPieceLength);
            if (!seen.contains(piece)) {
                seen.insert(piece);
                pieces << piece;
            }
        }
    }
    QStringList terms;
    for (const QString& piece : pieces)
        terms << column + QStringLiteral(":") + quotedPiece(piece);
    // For DW1 and "ababa": DW1:"aba" AND DW1:"bab".
    return terms.join(QStringLiteral(" AND "));
}

GramIndex::Condition GramIndex::postgresShortText(const QString& column, const QString& text, bool pairs)
{
    // A two-character text must be one of the column's pairs; otherwise every character of the
    // text must occur somewhere in the column, so "ab" needs both an a and a b.
    if (pairs && text.toUcs4().size() == 2)
        return {QStringLiteral("%1(lower(%2)) @> ARRAY[lower(?)]").arg(kPairsFunction, column), {text}};
    return {QStringLiteral("string_to_array(lower(%1),NULL) @> string_to_array(lower(?),NULL)").arg(column),
            {text}};
}

} // namespace parvel
