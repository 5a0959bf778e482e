/*
 * Tells whether an existing database is one of this program's main or configuration databases, by
 * checking that the role's tables exist and, for main, that CONF holds a row. A SQLite file must
 * first start with the 16-byte SQLite header; only then is it opened, read-only, under a
 * connection name of its own. Every negative answer returns false with a reason in detail.
 */
#include "db/database_identity.h"

#include "db/database.h"

#include <QAtomicInt>
#include <QFile>
#include <QStringList>

namespace parvel::database_identity {
namespace {

QStringList tablesOf(DatabaseRole role)
{
    if (role == DatabaseRole::Configuration)
        return {QStringLiteral("Bill_Col"), QStringLiteral("PrintLast"), QStringLiteral("PrintField")};
    return {QStringLiteral("CONF"),        QStringLiteral("Btype"),     QStringLiteral("Ztype"),
            QStringLiteral("ExpressList"), QStringLiteral("ReportExp"), QStringLiteral("LoginUser")};
}

bool hasSqliteHeader(const QString& path)
{
    static const QByteArray header("SQLite format 3\0", 16);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(header.size()) == header;
}

} // namespace

bool holdsOurTables(const Database& db, DatabaseRole role)
{
    for (const QString& table : tablesOf(role))
        if (!db.hasTable(table))
            return false;
    // Configuration needs only its tables; a main file that has the tables but no CONF row is not
    // taken as this program's.
    return role == DatabaseRole::Configuration ||
           db.scalar(QStringLiteral("SELECT COUNT(*) FROM CONF")).toInt() > 0;
}

bool isOurSqliteFile(const QString& path, DatabaseRole role, QString* detail)
{
    const auto say = [detail](const QString& text) {
        if (detail)
            *detail = text;
        return false;
    };
    if (!hasSqliteHeader(path))
        return say(QStringLiteral("%1 is empty or not a SQLite database").arg(path));
    // Numbers each check's connection, so checks never share one Qt connection name.
    static QAtomicInt counter;
    ConnectionSettings settings;
    settings.sqliteFile = path;
    settings.readOnly = true;
    Database db(QStringLiteral("parvel_identity_%1").arg(counter.fetchAndAddOrdered(1)), settings);
    QString error;
    if (!db.open(&error))
        return say(QStringLiteral("%1 cannot be read: %2").arg(path, error));
    // A failing count on CONF throws; its text goes to detail as "cannot be read" instead of
    // leaving this function.
    try {
        if (!holdsOurTables(db, role))
            return say(QStringLiteral("%1 is not a %2 database of this program")
                           .arg(path, role == DatabaseRole::Main ? QStringLiteral("main")
                                                                 : QStringLiteral("configuration")));
    } catch (const std::exception& e) {
        return say(QStringLiteral("%1 cannot be read: %2").arg(path, QString::fromUtf8(e.what())));
    }
    return true;
}

} // namespace parvel::database_identity
