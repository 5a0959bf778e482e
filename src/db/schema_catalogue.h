#pragma once

#include <QHash>
#include <QSet>
#include <QString>

namespace parvel {

class Database;

// The tables, columns and indexes a database has, read from its catalogue without taking a lock
// (SQLite's sqlite_master and table_info, PostgreSQL's information_schema and pg_indexes of the
// connection's schema). Names compare without regard to case: PostgreSQL folds them to lower case.
class SchemaCatalogue
{
public:
    static SchemaCatalogue read(const Database& db);

    bool hasTable(const QString& table) const;
    bool hasColumn(const QString& table, const QString& column) const;
    bool hasIndex(const QString& index) const;

private:
    QHash<QString, QSet<QString>> m_columns;
    QSet<QString> m_indexes;
};

} // namespace parvel
