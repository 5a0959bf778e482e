#include "db/text_search_index.h"

#include "db/database.h"

#include <QtDebug>

namespace parvel {
namespace {

QString prefixed(const QString& prefix)
{
    QStringList names;
    for (const QString& field : TextSearchIndex::waybillFields())
        names << prefix + field;
    return names.join(QLatin1Char(','));
}

void createSqliteIndex(const Database& db)
{
    if (TextSearchIndex::hasSqliteTable(db))
        return;
    const QString table = TextSearchIndex::sqliteTable();
    const QString columns = prefixed({});
    Transaction transaction(db);
    db.exec(QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize='trigram case_sensitive 1')")
                .arg(table, columns));
    const QString insertNew = QStringLiteral("INSERT INTO %1(rowid,%2) VALUES(new.FLCode,%3);")
                                  .arg(table, columns, prefixed(QStringLiteral("new.")));
    const QString deleteOld = QStringLiteral("DELETE FROM %1 WHERE rowid=old.FLCode;").arg(table);
    db.exec(QStringLiteral("CREATE TRIGGER %1_ai AFTER INSERT ON ExpressList BEGIN %2 END")
                .arg(table, insertNew));
    db.exec(QStringLiteral("CREATE TRIGGER %1_ad AFTER DELETE ON ExpressList BEGIN %2 END")
                .arg(table, deleteOld));
    db.exec(QStringLiteral("CREATE TRIGGER %1_au AFTER UPDATE ON ExpressList BEGIN %2 %3 END")
                .arg(table, deleteOld, insertNew));
    db.exec(QStringLiteral("INSERT INTO %1(rowid,%2) SELECT FLCode,%2 FROM ExpressList").arg(table, columns));
    transaction.commit();
}

void createPostgresIndexes(const Database& db)
{
    if (!db.tryExec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"))) {
        qWarning() << "pg_trgm cannot be installed: waybill text searches run without their index";
        return;
    }
    for (const QString& field : TextSearchIndex::waybillFields())
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS ExpressList_%1_trgm ON ExpressList USING gin (%2 "
                               "gin_trgm_ops)")
                    .arg(field, field.toLower()));
}

} // namespace

QStringList TextSearchIndex::waybillFields()
{
    return {QStringLiteral("DW1"), QStringLiteral("ZY1"),  QStringLiteral("DW2"),
            QStringLiteral("ZY2"), QStringLiteral("DW10"), QStringLiteral("QT4")};
}

bool TextSearchIndex::hasSqliteTable(const Database& db)
{
    return db.engine() == Engine::Sqlite &&
           db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name=?"), {sqliteTable()})
                   .toInt() > 0;
}

void TextSearchIndex::create(const Database& db)
{
    if (db.engine() == Engine::Sqlite) {
        try {
            createSqliteIndex(db);
        } catch (const std::exception& e) {
            // A SQLite without FTS5 or its trigram tokenizer: searches scan instead.
            qWarning().noquote() << "waybill text index not created:" << e.what();
        }
        return;
    }
    createPostgresIndexes(db);
}

} // namespace parvel
