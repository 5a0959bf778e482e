/*
 * Sets up the waybill text index. On PostgreSQL it has GramIndex build per-field indexes over
 * ExpressList and lets any error reach the caller. On SQLite it first removes the former trigram
 * table and its triggers, then has GramIndex create the gram table keyed by FLCode. SQLite
 * failures are only logged, so the searches keep working by scanning.
 */
#include "db/text_search_index.h"

#include "db/database.h"
#include "db/gram_index.h"

#include <QtDebug>

namespace parvel {
namespace {

const QString kWaybills = QStringLiteral("ExpressList");

// The trigram table found only texts of three characters or more; its triggers would keep
// filling it beside the new index.
void dropFormerSqliteIndex(const Database& db)
{
    const QString former = TextSearchIndex::formerSqliteTable();
    if (!GramIndex::sqliteTableExists(db, former))
        return;
    // Triggers and table go in one transaction; each trigger name is the former table's name
    // followed by _ai, _ad or _au.
    Transaction transaction(db);
    for (const char* trigger : {"_ai", "_ad", "_au"})
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1%2").arg(former, QLatin1String(trigger)));
    db.exec(QStringLiteral("DROP TABLE %1").arg(former));
    transaction.commit();
}

} // namespace

QStringList TextSearchIndex::waybillFields()
{
    return {QStringLiteral("DW1"), QStringLiteral("ZY1"),  QStringLiteral("DW2"),
            QStringLiteral("ZY2"), QStringLiteral("DW10"), QStringLiteral("QT4")};
}

bool TextSearchIndex::hasSqliteTable(const Database& db)
{
    // Always false on PostgreSQL, without asking the database.
    return db.engine() == Engine::Sqlite && GramIndex::sqliteTableExists(db, sqliteTable());
}

void TextSearchIndex::create(const Database& db)
{
    if (db.engine() == Engine::Postgres) {
        GramIndex::createPostgresIndexes(db, kWaybills, waybillFields(),
                                         QStringLiteral("waybill text searches"), true);
        return;
    }
    try {
        // Runs inside the same try as the creation, so if the drop fails the new table is not
        // created and the failure is only logged.
        dropFormerSqliteIndex(db);
        GramIndex::createSqliteTable(db,
                                     {sqliteTable(), kWaybills, QStringLiteral("FLCode"), waybillFields()});
    } catch (const std::exception& e) {
        // A SQLite without FTS5: searches scan instead.
        qWarning().noquote() << "waybill text index not created:" << e.what();
    }
}

} // namespace parvel
