#include "db/schema_catalogue.h"

#include "db/database.h"

#include <QSqlQuery>

namespace parvel {
namespace {

// Lower-cases the first column of every row, so stored names match whatever case each engine
// reports.
QSet<QString> names(QSqlQuery query)
{
    QSet<QString> result;
    while (query.next())
        result.insert(query.value(0).toString().toLower());
    return result;
}

} // namespace

SchemaCatalogue SchemaCatalogue::read(const Database& db)
{
    SchemaCatalogue catalogue;
    if (db.engine() == Engine::Postgres) {
        QSqlQuery columns =
            db.query(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                                    "WHERE table_schema=current_schema()"));
        // On PostgreSQL a table is known only through its columns, so hasTable depends on the rows
        // of information_schema.columns.
        while (columns.next())
            catalogue.m_columns[columns.value(0).toString().toLower()].insert(
                columns.value(1).toString().toLower());
        catalogue.m_indexes = names(
            db.query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname=current_schema()")));
        return catalogue;
    }
    const QSet<QString> tables =
        names(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'")));
    // Every SQLite table gets an entry, even one whose column query returns nothing, so hasTable
    // follows sqlite_master.
    for (const QString& table : tables)
        catalogue.m_columns.insert(
            table, names(db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})));
    catalogue.m_indexes =
        names(db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'")));
    return catalogue;
}

bool SchemaCatalogue::hasTable(const QString& table) const
{
    return m_columns.contains(table.toLower());
}

bool SchemaCatalogue::hasColumn(const QString& table, const QString& column) const
{
    // value() yields an empty set for an unknown table, so the result is false rather than an
    // error.
    return m_columns.value(table.toLower()).contains(column.toLower());
}

bool SchemaCatalogue::hasIndex(const QString& index) const
{
    return m_indexes.contains(index.toLower());
}

} // namespace parvel
