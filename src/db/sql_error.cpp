#include "db/sql_error.h"

namespace parvel {
namespace {

bool mentions(const QString& text, std::initializer_list<const char*> markers)
{
    for (const char* marker : markers)
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

SqlError::SqlError(const QString& statement, const QString& driverMessage)
    : std::runtime_error(
          (driverMessage + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_driverMessage(driverMessage)
{
}

QString SqlError::busyMessage()
{
    return QStringLiteral("数据库正忙（其他电脑正在保存），请稍后再试");
}

QString SqlError::diskFullMessage()
{
    return QStringLiteral("磁盘空间不足，数据没有保存，请清理磁盘后再试");
}

QString SqlError::readOnlyMessage()
{
    return QStringLiteral("数据库只能读取，不能保存（请检查数据文件夹的写入权限）");
}

QString SqlError::lostConnectionMessage()
{
    return QStringLiteral("数据库连接已断开，重新连接不成功");
}

// SQLite: "database is locked" (SQLITE_BUSY). PostgreSQL: SQLSTATE 55P03, "canceling statement
// due to lock timeout". The busy timeout has already waited: another attempt would only freeze
// the window longer.
bool SqlError::isBusy() const
{
    return mentions(m_driverMessage, {"database is locked", "SQLITE_BUSY", "55P03", "lock timeout"});
}

// SQLite: "database or disk is full" (SQLITE_FULL). PostgreSQL: SQLSTATE 53100 "could not extend
// file ...: No space left on device".
bool SqlError::isDiskFull() const
{
    return mentions(m_driverMessage, {"disk is full", "No space left", "53100", "disk full"});
}

// SQLite: "attempt to write a readonly database". PostgreSQL: SQLSTATE 25006, a read-only
// transaction (a standby server).
bool SqlError::isReadOnly() const
{
    return mentions(m_driverMessage, {"readonly database", "read-only", "25006"});
}

QString SqlError::userMessage(const QString& fallback) const
{
    if (isBusy())
        return busyMessage();
    if (isDiskFull())
        return diskFullMessage();
    if (isReadOnly())
        return readOnlyMessage();
    if (m_driverMessage == lostConnectionMessage())
        return m_driverMessage;
    return fallback;
}

} // namespace parvel
