/*
 * Turns connect.ini into the window title, the updater's keys, the banner address and the
 * connection settings of the main and configuration databases. read first fills the SQLite file
 * paths under the data folder, then reads the file through IniFile; a missing file leaves those
 * SQLite defaults and no error. A Driver of postgresql or postgres hands the Database section to
 * readPostgres, which replaces both settings; any other driver but sqlite becomes an error text
 * for the user.
 */
#include "common/connect_ini.h"

#include "common/ini_file.h"

#include <QDir>

namespace parvel {
namespace {

const QString kDatabase = QStringLiteral("Database");

QString readPostgres(const IniFile& ini, ConnectIni& result)
{
    // A Password key is refused outright, even when empty, before any other key is looked at.
    if (ini.contains(kDatabase, QStringLiteral("Password")))
        return QStringLiteral("connect.ini 不能保存数据库密码，请把密码写入 PostgreSQL 的密码文件 (.pgpass)");
    ConnectionSettings s;
    s.engine = Engine::Postgres;
    s.service = ini.value(kDatabase, QStringLiteral("Service"));
    s.host = ini.value(kDatabase, QStringLiteral("Host"));
    s.user = ini.value(kDatabase, QStringLiteral("User"));
    const QString port = ini.value(kDatabase, QStringLiteral("Port"));
    if (!port.isEmpty()) {
        bool ok = false;
        s.port = port.toInt(&ok);
        // Port stays 0 when the key is absent; when present it must parse and lie in 1..65535, so
        // "Port=0" or "Port=abc" is an error.
        if (!ok || s.port <= 0 || s.port > 65535)
            return QStringLiteral("connect.ini 的端口 Port=%1 不是有效的端口号").arg(port);
    }
    if (s.service.isEmpty() && s.host.isEmpty())
        return QStringLiteral("connect.ini 的 [Database] 需要 Service 或 Host");
    // Copying s replaces the SQLite defaults set by read, so sqliteFile ends up empty for both
    // databases; on any earlier return both keep the SQLite defaults.
    result.mainDatabase = s;
    result.mainDatabase.databaseName =
        ini.value(kDatabase, QStringLiteral("DatabaseName"), QStringLiteral("parvel"));
    result.configDatabase = s;
    // Without ConfigDatabaseName the name follows the main database: the default "parvel" gives
    // "parvel_config".
    result.configDatabase.databaseName =
        ini.value(kDatabase, QStringLiteral("ConfigDatabaseName"),
                  result.mainDatabase.databaseName + QStringLiteral("_config"));
    return {};
}

} // namespace

ConnectIni ConnectIni::read(const QString& path, const QString& dataDir)
{
    ConnectIni result;
    // Set before the file is read, so a missing or broken file still leaves usable SQLite paths.
    result.mainDatabase.sqliteFile = QDir(dataDir).filePath(QStringLiteral("Tavelo.db"));
    result.configDatabase.sqliteFile = QDir(dataDir).filePath(QStringLiteral("config.db"));

    QString error;
    const IniFile ini = IniFile::read(path, &error);
    if (!error.isEmpty()) {
        result.error = error;
        return result;
    }
    result.title = ini.value(QStringLiteral("EMS"), QStringLiteral("Title"));
    result.updatePath = ini.value(QStringLiteral("EMS"), QStringLiteral("UpdatePath"));
    result.procedure = ini.value(QStringLiteral("EMS"), QStringLiteral("Procedure"));
    result.bannerUrl = ini.value(QStringLiteral("EMS"), QStringLiteral("BannerUrl"));

    // Lower-cased, so "PostgreSQL" and "SQLite" match too; with no Driver key the SQLite paths
    // above are kept.
    const QString driver = ini.value(kDatabase, QStringLiteral("Driver"), QStringLiteral("sqlite")).toLower();
    if (driver == QLatin1String("postgresql") || driver == QLatin1String("postgres"))
        result.error = readPostgres(ini, result);
    else if (driver != QLatin1String("sqlite"))
        result.error = QStringLiteral("connect.ini 的 Driver=%1 无效，应为 sqlite 或 postgresql").arg(driver);
    return result;
}

} // namespace parvel
