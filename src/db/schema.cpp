#include "db/schema.h"

#include "db/contact_text_index.h"
#include "db/database.h"
#include "db/schema_catalogue.h"
#include "db/text_search_index.h"
#include "db/write_retry.h"

#include <QSet>

namespace parvel {
namespace {

// Texts default to '' because every store treats text as never null and many statements
// compare with ''. Keys that must be given (codes, serials) have no default, so a forgotten key
// is a NULL and not a second ''.
ColumnDef text(const QString& name)
{
    return {name, ColumnType::Text, QStringLiteral("''")};
}
ColumnDef memo(const QString& name)
{
    return {name, ColumnType::Memo, QStringLiteral("''")};
}
ColumnDef key(const QString& name)
{
    return {name, ColumnType::Text, {}};
}
ColumnDef integer(const QString& name, const QString& value = QStringLiteral("0"))
{
    return {name, ColumnType::Integer, value};
}
ColumnDef serial(const QString& name)
{
    return {name, ColumnType::Integer, {}};
}
ColumnDef boolean(const QString& name)
{
    return {name, ColumnType::Boolean, QStringLiteral("0")};
}
ColumnDef real(const QString& name)
{
    return {name, ColumnType::Real, QStringLiteral("0")};
}
ColumnDef date(const QString& name)
{
    return {name, ColumnType::Date, {}};
}
ColumnDef dateTime(const QString& name)
{
    return {name, ColumnType::DateTime, {}};
}
ColumnDef blob(const QString& name)
{
    return {name, ColumnType::Blob, {}};
}
ColumnDef identity(const QString& name)
{
    return {name, ColumnType::Identity, {}};
}

// prefix + first .. prefix + last, each made by make(name).
QList<ColumnDef> numbered(const QString& prefix, int first, int last, ColumnDef (*make)(const QString&))
{
    QList<ColumnDef> columns;
    for (int i = first; i <= last; ++i)
        columns << make(prefix + QString::number(i));
    return columns;
}

// Like numbered(), but the numbers in memoNumbers hold long texts (addresses, remarks).
QList<ColumnDef> numberedTexts(const QString& prefix, int first, int last, const QList<int>& memoNumbers)
{
    QList<ColumnDef> columns;
    for (int i = first; i <= last; ++i) {
        const QString name = prefix + QString::number(i);
        columns << (memoNumbers.contains(i) ? memo(name) : text(name));
    }
    return columns;
}

IndexDef index(const QString& table, const QStringList& columns, bool unique = false)
{
    return {table + QLatin1Char('_') + columns.join(QLatin1Char('_')), columns, unique};
}

IndexDef uniqueIndex(const QString& table, const QStringList& columns)
{
    return index(table, columns, true);
}

// Btype (recipients) and Ztype (senders): one layout, field prefix DW or ZY.
TableDef contactTable(const QString& name, const QString& prefix)
{
    TableDef t{name,
               {key(QStringLiteral("FLCode")), text(QStringLiteral("FLGroup")),
                integer(QStringLiteral("PaLi")), boolean(QStringLiteral("YN"))},
               {}};
    t.columns << numberedTexts(prefix, 1, 16, {8, 16}) << text(QStringLiteral("PinYin"));
    t.indexes << uniqueIndex(name, {QStringLiteral("FLCode")})
              << index(name, {QStringLiteral("FLGroup"), QStringLiteral("PaLi")})
              << index(name, {prefix + QLatin1Char('1')})
              // A search lists matches from every group in this order: a common text fills its
              // first page from the start of this index.
              << index(name, {QStringLiteral("PaLi"), QStringLiteral("FLCode")});
    // A new member's code follows the largest code of its length in the group: read from the
    // end of this index, not by reading every member (the quick-save group grows with every
    // waybill that brings a new contact).
    t.indexes << IndexDef{
        name + QStringLiteral("_FLGroup_CodeLength"),
        {QStringLiteral("FLGroup"), QStringLiteral("LENGTH(FLCode)"), QStringLiteral("FLCode")},
        false};
    return t;
}

TableDef qtype()
{
    return {QStringLiteral("Qtype"),
            {text(QStringLiteral("DataType")), text(QStringLiteral("QT1")), integer(QStringLiteral("PaLi"))},
            {index(QStringLiteral("Qtype"), {QStringLiteral("DataType"), QStringLiteral("PaLi")})}};
}

TableDef district()
{
    return {QStringLiteral("DisTrict"),
            {identity(QStringLiteral("fID")), text(QStringLiteral("fProvince")),
             text(QStringLiteral("fCity")), text(QStringLiteral("fTown"))},
            {index(QStringLiteral("DisTrict"),
                   {QStringLiteral("fProvince"), QStringLiteral("fCity"), QStringLiteral("fTown")})}};
}

TableDef expressList()
{
    TableDef t{QStringLiteral("ExpressList"),
               {serial(QStringLiteral("FLCode")), serial(QStringLiteral("PaLi")),
                text(QStringLiteral("ReportName")), date(QStringLiteral("AddDate")),
                boolean(QStringLiteral("Sign")), dateTime(QStringLiteral("SignTime"))},
               {}};
    t.columns << numberedTexts(QStringLiteral("ZY"), 1, 18, {8, 16})
              << numberedTexts(QStringLiteral("DW"), 1, 17, {8, 16})
              << numberedTexts(QStringLiteral("QT"), 1, 21, {3}) << date(QStringLiteral("QY1"))
              << numbered(QStringLiteral("QY"), 2, 16, text) << numbered(QStringLiteral("ZDY"), 1, 10, memo)
              << numbered(QStringLiteral("GX"), 1, 20, boolean);
    // The history list addresses a waybill by PaLi and shows FLCode; both are serials.
    t.indexes << uniqueIndex(t.name, {QStringLiteral("FLCode")})
              << uniqueIndex(t.name, {QStringLiteral("PaLi")});
    // Every condition the search dialog can ask alone ("equals" texts, the template, the sign
    // state) and the date windows; with the serial in the index a listing finds its page's serials
    // without reading the waybills.
    for (const char* field : {"DW1", "ZY1", "DW2", "ZY2", "DW10", "QT4", "ReportName", "AddDate", "Sign"})
        t.indexes << index(t.name, {QString::fromLatin1(field), QStringLiteral("FLCode")});
    return t;
}

TableDef reportExp()
{
    TableDef t{QStringLiteral("ReportExp"),
               {identity(QStringLiteral("Code")), text(QStringLiteral("FullName")),
                blob(QStringLiteral("PicImage")), real(QStringLiteral("Width")),
                real(QStringLiteral("Height")), real(QStringLiteral("Left")), real(QStringLiteral("Top")),
                integer(QStringLiteral("HenShu")), boolean(QStringLiteral("AutoNo")),
                text(QStringLiteral("BeFore")), text(QStringLiteral("Numbe")), text(QStringLiteral("Effect")),
                text(QStringLiteral("Suffix")),
                // A fresh template counts up by one once numbering is switched on.
                integer(QStringLiteral("Qty"), QStringLiteral("1")), boolean(QStringLiteral("Usually")),
                boolean(QStringLiteral("Stop"))},
               {}};
    t.indexes << uniqueIndex(t.name, {QStringLiteral("FullName")});
    return t;
}

TableDef reportSub()
{
    TableDef t{QStringLiteral("ReportSub"),
               {text(QStringLiteral("FullName")), text(QStringLiteral("ItemName")),
                integer(QStringLiteral("ComLeft")), integer(QStringLiteral("ComTop")),
                integer(QStringLiteral("ComWidth")), integer(QStringLiteral("ComHeight")),
                text(QStringLiteral("ComFont")),
                // Printed, not shrunk, tab order 0: the placement default of an item.
                integer(QStringLiteral("ComTag"), QStringLiteral("111000")), boolean(QStringLiteral("Show"))},
               {}};
    t.indexes << uniqueIndex(t.name, {QStringLiteral("FullName"), QStringLiteral("ItemName")});
    return t;
}

TableDef reportItem()
{
    return {
        QStringLiteral("ReportItem"),
        {text(QStringLiteral("ItemName")), text(QStringLiteral("ItemLX")), integer(QStringLiteral("PaLi"))},
        {uniqueIndex(QStringLiteral("ReportItem"), {QStringLiteral("PaLi")})}};
}

TableDef report()
{
    TableDef t{QStringLiteral("Report"),
               {serial(QStringLiteral("Code")), text(QStringLiteral("Configured")),
                text(QStringLiteral("BillName")), text(QStringLiteral("ColName")),
                text(QStringLiteral("ReportName")), blob(QStringLiteral("ReportFile"))},
               {}};
    t.indexes << uniqueIndex(t.name, {QStringLiteral("Code")})
              << uniqueIndex(t.name, {QStringLiteral("BillName"), QStringLiteral("ReportName")});
    return t;
}

TableDef loginUser()
{
    return {QStringLiteral("LoginUser"),
            {identity(QStringLiteral("Code")), key(QStringLiteral("ZYFLCode")),
             text(QStringLiteral("PassWord")), boolean(QStringLiteral("SysID")),
             memo(QStringLiteral("Permission"))},
            {uniqueIndex(QStringLiteral("LoginUser"), {QStringLiteral("ZYFLCode")})}};
}

TableDef conf()
{
    return {QStringLiteral("CONF"), {memo(QStringLiteral("Configured"))}, {}};
}

TableDef operationLog()
{
    TableDef t{QStringLiteral("CaZuLog"),
               {identity(QStringLiteral("Code")), text(QStringLiteral("CZFLCode")),
                text(QStringLiteral("CoPuName")), text(QStringLiteral("HeadName")),
                text(QStringLiteral("BillName"))},
               {}};
    t.columns << numbered(QStringLiteral("Val"), 1, 6, memo) << dateTime(QStringLiteral("SQLDateTime"));
    t.indexes << index(t.name, {QStringLiteral("SQLDateTime")});
    return t;
}

TableDef backupName()
{
    return {QStringLiteral("BackupName"),
            {identity(QStringLiteral("Code")), text(QStringLiteral("DBName")), date(QStringLiteral("DDate")),
             text(QStringLiteral("FileName"))},
            {index(QStringLiteral("BackupName"), {QStringLiteral("DDate")})}};
}

TableDef labelBatches()
{
    TableDef t{QStringLiteral("BarCodeList"), {serial(QStringLiteral("FLCode"))}, {}};
    t.columns << numbered(QStringLiteral("DW"), 1, 10, text) << date(QStringLiteral("AddDate"))
              << date(QStringLiteral("PrtDate"));
    t.indexes << uniqueIndex(t.name, {QStringLiteral("FLCode")})
              << index(t.name, {QStringLiteral("AddDate")});
    return t;
}

TableDef labelCells()
{
    return {QStringLiteral("BarCode_MX"),
            {serial(QStringLiteral("FLCode")), text(QStringLiteral("SeHao")), text(QStringLiteral("ChiMa")),
             text(QStringLiteral("SeHaoBar")), text(QStringLiteral("ChiMaBar")),
             integer(QStringLiteral("Col")), integer(QStringLiteral("Row")),
             integer(QStringLiteral("ShuLiang"))},
            {index(QStringLiteral("BarCode_MX"), {QStringLiteral("FLCode")})}};
}

// COLOR and CHIMA: pick lists shown in Code order; names are unique within a list.
TableDef pickList(const QString& name)
{
    return {name,
            {integer(QStringLiteral("Code")), text(QStringLiteral("FullName"))},
            {uniqueIndex(name, {QStringLiteral("FullName")}), index(name, {QStringLiteral("Code")})}};
}

// A0..A96 hold whatever a window wrote (widths, positions, flags, texts). An empty slot means
// "never stored": the window then uses its design value.
TableDef layouts()
{
    TableDef t{QStringLiteral("Bill_Col"),
               {key(QStringLiteral("BillName")), integer(QStringLiteral("Width")),
                integer(QStringLiteral("Height"))},
               {}};
    t.columns << numbered(QStringLiteral("A"), 0, 96, text) << text(QStringLiteral("B1"))
              << text(QStringLiteral("B2"));
    t.indexes << uniqueIndex(t.name, {QStringLiteral("BillName")});
    return t;
}

TableDef printLast()
{
    return {
        QStringLiteral("PrintLast"),
        {key(QStringLiteral("BillName")), text(QStringLiteral("B1")), text(QStringLiteral("LastPrtName"))},
        {uniqueIndex(QStringLiteral("PrintLast"), {QStringLiteral("BillName")})}};
}

TableDef printField()
{
    return {QStringLiteral("PrintField"),
            {text(QStringLiteral("BillName")), text(QStringLiteral("LeXi")), integer(QStringLiteral("PaLi")),
             text(QStringLiteral("FieldName"))},
            {index(QStringLiteral("PrintField"), {QStringLiteral("BillName"), QStringLiteral("PaLi")})}};
}

QList<TableDef> mainTables()
{
    return {contactTable(QStringLiteral("Btype"), QStringLiteral("DW")),
            contactTable(QStringLiteral("Ztype"), QStringLiteral("ZY")),
            qtype(),
            district(),
            expressList(),
            reportExp(),
            reportSub(),
            reportItem(),
            report(),
            loginUser(),
            conf(),
            operationLog(),
            backupName(),
            labelBatches(),
            labelCells(),
            pickList(QStringLiteral("COLOR")),
            pickList(QStringLiteral("CHIMA"))};
}

QList<TableDef> configurationTables()
{
    return {layouts(), printLast(), printField()};
}

// Column names that one of the engines reserves; the rest are written as they are.
QString columnName(const QString& name)
{
    static const QSet<QString> reserved{QStringLiteral("left"), QStringLiteral("top")};
    return reserved.contains(name.toLower()) ? Dialect::quoted(name) : name;
}

QString defaultClause(const ColumnDef& column, const Dialect& dialect)
{
    if (column.defaultValue.isEmpty())
        return {};
    QString value = column.defaultValue;
    if (column.type == ColumnType::Boolean)
        value = value == QLatin1String("0") ? dialect.falseLiteral() : dialect.trueLiteral();
    return QStringLiteral(" DEFAULT ") + value;
}

QString columnClause(const ColumnDef& column, const Dialect& dialect)
{
    return columnName(column.name) + QLatin1Char(' ') + dialect.columnType(column.type) +
           defaultClause(column, dialect);
}

QString createIndexStatement(const TableDef& table, const IndexDef& index)
{
    QStringList columns;
    for (const QString& column : index.columns)
        columns << columnName(column);
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3(%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), index.name, table.name,
             columns.join(QLatin1Char(',')));
}

struct MissingSchema
{
    QStringList tablesAndColumns;
    QStringList indexes;
};

MissingSchema missingSchema(const QList<TableDef>& tables, const SchemaCatalogue& present,
                            const Dialect& dialect)
{
    MissingSchema missing;
    for (const TableDef& table : tables) {
        if (!present.hasTable(table.name)) {
            missing.tablesAndColumns << createTableStatements(table, dialect).first();
        } else {
            // A database made by an older version lacks the columns added since.
            for (const ColumnDef& column : table.columns)
                if (!present.hasColumn(table.name, column.name) && column.type != ColumnType::Identity)
                    missing.tablesAndColumns << QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                                    .arg(table.name, columnClause(column, dialect));
        }
        for (const IndexDef& index : table.indexes)
            if (!present.hasIndex(index.name))
                missing.indexes << createIndexStatement(table, index);
    }
    return missing;
}

// Indexes only speed things up: one that cannot be made now (another desk keeps its table busy
// beyond the lock wait) is made at a later start.
void createIndexes(const Database& db, const QStringList& statements)
{
    try {
        Transaction transaction(db);
        for (const QString& statement : statements)
            db.exec(statement);
        transaction.commit();
    } catch (const SqlError& error) {
        if (!write_retry::isBusy(error))
            throw;
        qWarning("indexes not made now, the tables are busy: %s", error.what());
    }
}

} // namespace

QList<TableDef> schemaTables(DatabaseRole role)
{
    return role == DatabaseRole::Main ? mainTables() : configurationTables();
}

QStringList createTableStatements(const TableDef& table, const Dialect& dialect)
{
    QStringList columns;
    for (const ColumnDef& column : table.columns)
        columns << columnClause(column, dialect);
    QStringList statements{QStringLiteral("CREATE TABLE IF NOT EXISTS %1(%2)")
                               .arg(table.name, columns.join(QStringLiteral(", ")))};
    for (const IndexDef& index : table.indexes)
        statements << createIndexStatement(table, index);
    return statements;
}

void createSchema(const Database& db, DatabaseRole role)
{
    // Only what is missing is made, after reading the catalogue: even CREATE ... IF NOT EXISTS
    // takes locks (SQLite's write lock, PostgreSQL's share lock on the table, which waits for
    // every open save) and an opening desk would stall the others.
    const SchemaCatalogue present = SchemaCatalogue::read(db);
    const MissingSchema missing = missingSchema(schemaTables(role), present, db.dialect());
    if (!missing.tablesAndColumns.isEmpty()) {
        Transaction transaction(db);
        for (const QString& statement : missing.tablesAndColumns)
            db.exec(statement);
        transaction.commit();
    }
    if (!missing.indexes.isEmpty())
        createIndexes(db, missing.indexes);
    if (role == DatabaseRole::Main) {
        TextSearchIndex::create(db);
        ContactTextIndex::create(db);
    }
}

} // namespace parvel
