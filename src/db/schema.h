#pragma once

#include "db/dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

class Database;

enum class DatabaseRole { Main, Configuration };

struct ColumnDef
{
    QString name;
    ColumnType type = ColumnType::Text;
    // Portable SQL literal for the column's default ("''", "0", "1"); empty for none.
    QString defaultValue;
};

struct IndexDef
{
    QString name;
    QStringList columns;
    bool unique = false;
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;
    QList<IndexDef> indexes;
};

// Every table of each database, with its columns and indexes.
QList<TableDef> schemaTables(DatabaseRole role);
// CREATE TABLE and CREATE INDEX statements of one table in the engine's own words.
QStringList createTableStatements(const TableDef& table, const Dialect& dialect);
// Creates every missing table and index of the database's role (existing ones are kept).
void createSchema(const Database& db, DatabaseRole role);

} // namespace parvel
