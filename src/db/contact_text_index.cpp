/*
 * Creates, rebuilds and queries the text index of the two address books on either engine. create()
 * and rebuild() are static and walk tables(). An instance is bound to one book and decides at
 * construction whether the index can be used. After that, candidates() builds the narrowing
 * condition, and countCandidatesUpTo() counts it under a LIMIT. The engine-specific SQL comes from
 * GramIndex.
 */
#include "db/contact_text_index.h"

#include "db/database.h"
#include "db/dialect.h"
#include "db/gram_index.h"

#include <QtDebug>

namespace parvel {
namespace {

QString prefixOf(const QString& table)
{
    // Any table other than Btype gets the ZY prefix.
    return table == QLatin1String("Btype") ? QStringLiteral("DW") : QStringLiteral("ZY");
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
    // Gives DW1 … DW16 (or ZY1 … ZY16) followed by PinYin: 17 columns.
    for (int field = 1; field <= 16; ++field)
        names << prefix + QString::number(field);
    names << QStringLiteral("PinYin");
    return names;
}

void ContactTextIndex::create(const Database& db)
{
    for (const QString& table : tables()) {
        if (db.engine() == Engine::Postgres) {
            GramIndex::createPostgresIndexes(db, table, columns(table),
                                             QStringLiteral("address book searches"));
            continue;
        }
        // A failure on one book is logged, and the next book is still tried.
        try {
            GramIndex::createSqliteTable(
                db, {sqliteTable(table), table, QStringLiteral("rowid"), columns(table)});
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
    // Both books are rebuilt in one transaction that is committed once, after both.
    Transaction transaction(db);
    for (const QString& table : tables())
        if (GramIndex::sqliteTableExists(db, sqliteTable(table)))
            GramIndex::rebuildSqliteTable(db, sqliteTable(table));
    transaction.commit();
}

ContactTextIndex::ContactTextIndex(const Database& db, const QString& table)
    : m_db(db), m_table(table),
      m_usable(db.engine() == Engine::Postgres || GramIndex::sqliteTableExists(db, sqliteTable(table)))
{
}

ContactTextIndex::Condition ContactTextIndex::candidates(const QString& column, const QString& text) const
{
    if (!m_usable || text.isEmpty())
        return {};
    if (m_db.engine() == Engine::Sqlite)
        return {QStringLiteral("rowid IN (SELECT rowid FROM %1 WHERE %1 MATCH ?)").arg(sqliteTable(m_table)),
                {GramIndex::sqliteMatch(column, text)}};
    // Short texts use GramIndex's character-index condition; longer ones use ILIKE with a contains
    // pattern.
    if (GramIndex::isShort(text))
        return GramIndex::postgresShortText(column, text);
    return {column + QStringLiteral(" ILIKE ?"), {Dialect::containsPattern(text)}};
}

QString ContactTextIndex::exactTestColumn(const Database& db, const QString& column, const QString& text)
{
    // Concatenating '' turns the bare column into an expression.
    if (db.engine() == Engine::Postgres && GramIndex::isShort(text))
        return QLatin1Char('(') + column + QStringLiteral("||'')");
    return column;
}

int ContactTextIndex::countCandidatesUpTo(const QString& column, const QString& text, int limit) const
{
    const Condition condition = candidates(column, text);
    if (condition.sql.isEmpty())
        return 0;
    // Counts from the FTS table alone, and the inner LIMIT stops the scan. Example: with limit 50
    // and 3000 matches the result is 50.
    if (m_db.engine() == Engine::Sqlite)
        return m_db
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %1 MATCH ? LIMIT ?) candidates")
                    .arg(sqliteTable(m_table)),
                {GramIndex::sqliteMatch(column, text), limit})
            .toInt();
    // Counts contact rows under the condition; the condition's values are bound first and the
    // limit last, in the order of the placeholders.
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 WHERE %2 LIMIT ?) candidates")
                    .arg(m_table, condition.sql),
                condition.values + QVariantList{limit})
        .toInt();
}

} // namespace parvel
