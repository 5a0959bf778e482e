#pragma once

#include <QString>
#include <stdexcept>

namespace parvel {

// A statement that failed. Carries the statement text (never the bound values, which may hold
// user data or secrets) and the driver's message.
class SqlError : public std::runtime_error
{
public:
    SqlError(const QString& statement, const QString& driverMessage);

    QString statement() const { return m_statement; }
    QString driverMessage() const { return m_driverMessage; }

    // What the user is told: why, when the driver's text says something the user can act on
    // (another desk saving, a full disk, a read-only database, a lost connection), otherwise
    // `fallback`. The driver's text and the statement are for the log only.
    QString userMessage(const QString& fallback) const;

    static QString busyMessage();     // 数据库正忙（其他电脑正在保存），请稍后再试
    static QString diskFullMessage(); // 磁盘空间不足，数据没有保存，请清理磁盘后再试
    static QString readOnlyMessage(); // 数据库只能读取，不能保存（请检查数据文件夹的写入权限）
    static QString lostConnectionMessage(); // 数据库连接已断开，重新连接不成功

    bool isBusy() const;
    bool isDiskFull() const;
    bool isReadOnly() const;

private:
    QString m_statement;
    QString m_driverMessage;
};

} // namespace parvel
