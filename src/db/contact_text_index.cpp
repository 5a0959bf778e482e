#include "db/contact_text_index.h"

#include "db/database.h"
#include "db/dialect.h"
#include "db/sqlite_gram_tokenizer.h"

#include <QSet>
#include <QtDebug>

namespace parvel {
namespace {

constexpr int kPieceLength = 3;

QString prefixOf(const QString& table)
{
    return table == QLatin1String("Btype") ? QStringLiteral("DW") : QStringLiteral("ZY");
}

QString joined(const QStringList& columns, const QString& prefix)
{
    QStringList names;
    for (const QString& column : columns)
        names << prefix + column;
    return names.join(QLatin1Char(','));
}

bool sqliteTableExists(const Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=?"), {name}).toInt() > 0;
}

void createSqliteIndex(const Database& db, const QString& table)
{
    const QString index = ContactTextIndex::sqliteTable(table);
    if (sqliteTableExists(db, index))
        return;
    const QStringList columns = ContactTextIndex::columns(table);
    const QString names = columns.join(QLatin1Char(','));
    const QString insertNew = QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(new.rowid,%3);")
                                  .arg(index, names, joined(columns, QStringLiteral("new.")));
    // External content: the old values tell the index which pieces to take away.
    const QString deleteOld = QStringLiteral("INSERT INTO %1(%1,rowid,%2) VALUES('delete',old.rowid,%3);")
                                  .arg(index, names, joined(columns, QStringLiteral("old.")));
    Transaction transaction(db);
    db.exec(
        QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', tokenize='%4', detail=column)")
            .arg(index, names, table, QLatin1String(SqliteGramTokenizer::kName)));
    db.exec(
        QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON %2 BEGIN %3 END").arg(index, table, insertNew));
    db.exec(
        QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON %2 BEGIN %3 END").arg(index, table, deleteOld));
    // Moving a contact (FLGroup, PaLi) leaves the index alone.
    db.exec(QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE OF %2 ON %3 BEGIN %4 %5 END")
                .arg(index, names, table, deleteOld, insertNew));
    db.exec(QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild')").arg(index));
    transaction.commit();
}

void createPostgresIndexes(const Database& db, const QString& table)
{
    const bool trigrams = db.tryExec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    if (!trigrams)
        qWarning() << "pg_trgm cannot be installed: address book searches of three or more characters"
                      " run without their index";
    for (const QString& column : ContactTextIndex::columns(table)) {
        if (trigrams)
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2_trgm ON %1 USING gin (%2 gin_trgm_ops)")
                        .arg(table, column));
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_%2_chars ON %1 USING gin "
                               "(string_to_array(lower(%2),NULL))")
                    .arg(table, column));
    }
}

QString quotedPiece(QString piece)
{
    piece.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + piece + QLatin1Char('"');
}

} // namespace

QStringList ContactTextIndex::tables()
{
    return {QStringLiteral("Btype"), QStringLiteral("Ztype")};
}

QStringList ContactTextIndex::columns(const QString& table)
{
    QStringList names;
    const QString prefix = prefixOf(table);
    for (int field = 1; field <= 16; ++field)
        names << prefix + QString::number(field);
    names << QStringLiteral("PinYin");
    return names;
}

void ContactTextIndex::create(const Database& db)
{
    for (const QString& table : tables()) {
        if (db.engine() == Engine::Postgres) {
            createPostgresIndexes(db, table);
            continue;
        }
        try {
            createSqliteIndex(db, table);
        } catch (const std::exception& e) {
            // A SQLite without FTS5: the searches read every contact instead.
            qWarning().noquote() << "address book text index not created:" << e.what();
        }
    }
}

void ContactTextIndex::rebuild(const Database& db)
{
    if (db.engine() != Engine::Sqlite)
        return;
    Transaction transaction(db);
    for (const QString& table : tables())
        if (sqliteTableExists(db, sqliteTable(table)))
            db.exec(QStringLiteral("INSERT INTO %1(%1) VALUES('rebuild')").arg(sqliteTable(table)));
    transaction.commit();
}

ContactTextIndex::ContactTextIndex(const Database& db, const QString& table)
    : m_db(db), m_table(table),
      m_usable(db.engine() == Engine::Postgres || sqliteTableExists(db, sqliteTable(table)))
{
}

ContactTextIndex::Condition ContactTextIndex::candidates(const QString& column, const QString& text) const
{
    if (!m_usable || text.isEmpty())
        return {};
    if (m_db.engine() == Engine::Sqlite)
        return {QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)").arg(sqliteTable(m_table)),
                {sqliteMatch(column, text)}};
    if (text.toUcs4().size() < kPieceLength)
        return {
            QStringLiteral("string_to_array(lower(%1),NULL) @> string_to_array(lower(?),NULL)").arg(column),
            {text}};
    return {column + QStringLiteral(" ILIKE ?"), {Dialect::containsPattern(text)}};
}

QString ContactTextIndex::exactTestColumn(const Database& db, const QString& column, const QString& text)
{
    if (db.engine() == Engine::Postgres && text.toUcs4().size() < kPieceLength)
        return QLatin1Char('(') + column + QStringLiteral("||'')");
    return column;
}

int ContactTextIndex::countCandidatesUpTo(const QString& column, const QString& text, int limit) const
{
    const Condition condition = candidates(column, text);
    if (condition.sql.isEmpty())
        return 0;
    if (m_db.engine() == Engine::Sqlite)
        return m_db
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT ?) candidates")
                    .arg(sqliteTable(m_table)),
                {sqliteMatch(column, text), limit})
            .toInt();
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT ?) candidates")
                    .arg(m_table, condition.sql),
                condition.values + QVariantList{limit})
        .toInt();
}

QString ContactTextIndex::sqliteMatch(const QString& column, const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    QStringList pieces;
    if (characters.size() <= kPieceLength) {
        pieces << text;
    } else {
        QSet<QString> seen;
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
    return terms.join(QStringLiteral(" AND "));
}

} // namespace parvel
