#include "db/seed.h"

#include "common/configuration_string.h"
#include "common/version.h"
#include "db/database.h"
#include "db/write_retry.h"

#include <QFile>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <stdexcept>

namespace parvel {
namespace {

const QString kAdministratorCode = QStringLiteral("00000");
const QString kAdministratorName = QStringLiteral("管理员");
// Every right granted, as the login treats an administrator anyway.
const int kPermissionLength = 400;
const int kDefaultBackupDays = 7;
const int kNoMarginAdjustment = 50;

// Rows per INSERT statement. One statement per row costs a round trip each on PostgreSQL;
// a few hundred bound values per statement stay far below both engines' limits.
const int kRowsPerInsert = 100;

using Rows = QList<QVariantList>;

// A UTF-8, tab-separated resource with a header line; every row must have `columns` fields.
QList<QStringList> readTsv(const QString& resource, int columns)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("seed resource missing: " + resource).toStdString());
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QStringList> rows;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(QLatin1Char('\t'));
        if (fields.size() != columns)
            throw std::runtime_error(QStringLiteral("%1 line %2: %3 fields, expected %4")
                                         .arg(resource)
                                         .arg(i + 1)
                                         .arg(fields.size())
                                         .arg(columns)
                                         .toStdString());
        rows << fields;
    }
    return rows;
}

QString valuesClause(int rowCount, int columnCount)
{
    QStringList marks(columnCount, QStringLiteral("?"));
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    return QStringList(rowCount, row).join(QLatin1Char(','));
}

void insertRows(const Database& db, const QString& table, const QStringList& columns, const Rows& rows)
{
    const QString head =
        QStringLiteral("INSERT INTO %1(%2) VALUES ").arg(table, columns.join(QLatin1Char(',')));
    for (qsizetype first = 0; first < rows.size(); first += kRowsPerInsert) {
        const qsizetype count = qMin<qsizetype>(kRowsPerInsert, rows.size() - first);
        QVariantList params;
        for (qsizetype i = first; i < first + count; ++i)
            params << rows.at(i);
        db.exec(head + valuesClause(int(count), int(columns.size())), params);
    }
}

bool isEmpty(const Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 0;
}

bool exists(const Database& db, const QString& table, const QString& column, const QString& value)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2=?").arg(table, column);
    return db.scalar(sql, {value}).toInt() > 0;
}

void seedItemCatalogue(const Database& db)
{
    Rows rows;
    for (const QStringList& fields : readTsv(QStringLiteral(":/resources/seed/report_items.tsv"), 4))
        rows << QVariantList{fields.at(0).toInt(), fields.at(1), fields.at(2)};
    insertRows(db, QStringLiteral("ReportItem"),
               {QStringLiteral("PaLi"), QStringLiteral("ItemLX"), QStringLiteral("ItemName")}, rows);
}

// The administrator is a staff row outside the address-book tree (empty FLGroup): the login
// finds him through LoginUser, the pickers do not list him and the system rebuild keeps him.
void seedAdministrator(const Database& db)
{
    if (!exists(db, QStringLiteral("Ztype"), QStringLiteral("FLCode"), kAdministratorCode))
        db.exec(QStringLiteral("INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1,PinYin) VALUES(?,?,?,?,?,?)"),
                {kAdministratorCode, QString(), 0, false, kAdministratorName, QStringLiteral("gly")});
    if (!exists(db, QStringLiteral("LoginUser"), QStringLiteral("ZYFLCode"), kAdministratorCode))
        db.exec(QStringLiteral("INSERT INTO LoginUser(ZYFLCode,PassWord,SysID,Permission) VALUES(?,?,?,?)"),
                {kAdministratorCode, QString(), true, QString(kPermissionLength, QLatin1Char('V'))});
}

void seedConfigurationRow(const Database& db, const QString& programVersion)
{
    ConfigurationString text(QString(ConfigurationString::kLength, QLatin1Char(' ')));
    text.setBackupDays(kDefaultBackupDays);
    text.setLayoutMargin(kNoMarginAdjustment);
    text.setKindMarker(QString::fromLatin1(kDatabaseKind));
    text.setDatabaseVersion(programVersion);
    db.exec(QStringLiteral("INSERT INTO CONF(Configured) VALUES(?)"), {text.text()});
}

void seedReferenceLists(const Database& db)
{
    Rows rows;
    QString list;
    int position = 0;
    for (const QStringList& fields : readTsv(QStringLiteral(":/resources/seed/reference_lists.tsv"), 2)) {
        position = fields.at(0) == list ? position + 1 : 1;
        list = fields.at(0);
        rows << QVariantList{list, fields.at(1), position};
    }
    insertRows(db, QStringLiteral("Qtype"),
               {QStringLiteral("DataType"), QStringLiteral("QT1"), QStringLiteral("PaLi")}, rows);
}

void seedDistricts(const Database& db)
{
    Rows rows;
    for (const QStringList& fields : readTsv(QStringLiteral(":/resources/districts/districts.tsv"), 3))
        rows << QVariantList{fields.at(0), fields.at(1), fields.at(2)};
    insertRows(db, QStringLiteral("DisTrict"),
               {QStringLiteral("fProvince"), QStringLiteral("fCity"), QStringLiteral("fTown")}, rows);
}

// COLOR and CHIMA: names in file order, Code 1, 2, ...
void seedPickList(const Database& db, const QString& table, const QString& resource)
{
    Rows rows;
    for (const QStringList& fields : readTsv(resource, 1))
        rows << QVariantList{int(rows.size()) + 1, fields.at(0)};
    insertRows(db, table, {QStringLiteral("Code"), QStringLiteral("FullName")}, rows);
}

// Defaults the user may change or delete: given once, to a new database, and only to tables
// that are still empty.
void seedDefaults(const Database& db)
{
    if (isEmpty(db, QStringLiteral("Qtype")))
        seedReferenceLists(db);
    if (isEmpty(db, QStringLiteral("DisTrict")))
        seedDistricts(db);
    if (isEmpty(db, QStringLiteral("COLOR")))
        seedPickList(db, QStringLiteral("COLOR"), QStringLiteral(":/resources/seed/colors.tsv"));
    if (isEmpty(db, QStringLiteral("CHIMA")))
        seedPickList(db, QStringLiteral("CHIMA"), QStringLiteral(":/resources/seed/sizes.tsv"));
}

} // namespace

bool lacksIndispensableRows(const Database& db)
{
    return isEmpty(db, QStringLiteral("ReportItem")) ||
           !exists(db, QStringLiteral("Ztype"), QStringLiteral("FLCode"), kAdministratorCode) ||
           !exists(db, QStringLiteral("LoginUser"), QStringLiteral("ZYFLCode"), kAdministratorCode);
}

void seedMainDatabase(const Database& db, const QString& programVersion, const NewDatabaseSeed& extra)
{
    Transaction transaction(db);
    const bool isNew = isEmpty(db, QStringLiteral("CONF"));
    if (isEmpty(db, QStringLiteral("ReportItem")))
        seedItemCatalogue(db);
    seedAdministrator(db);
    if (isNew) {
        seedConfigurationRow(db, programVersion);
        seedDefaults(db);
        if (extra)
            extra(db);
    }
    transaction.commit();
}

void seedConfigurationDatabase(const Database& db)
{
    // The login stores the chosen user's position and the frame its size without first
    // creating their rows. Looked up first: a start that finds them takes no write lock.
    QStringList missing;
    for (const QString& key : {QStringLiteral("登录向导"), QStringLiteral("主窗体")})
        if (!exists(db, QStringLiteral("Bill_Col"), QStringLiteral("BillName"), key))
            missing << key;
    if (missing.isEmpty())
        return;
    // Two desks starting at once: the second one's insert meets the unique index and looks again.
    write_retry::runInTransaction(db, [&] {
        for (const QString& key : missing)
            if (!exists(db, QStringLiteral("Bill_Col"), QStringLiteral("BillName"), key))
                db.exec(QStringLiteral("INSERT INTO Bill_Col(BillName) VALUES(?)"), {key});
    });
}

} // namespace parvel
