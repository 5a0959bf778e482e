/*
 * Turns an exception into the message the user sees. failureCause picks the wording by the
 * exception's type. loggedFailure writes the raw text to the log and joins the wording to what
 * failed. showFailureTip shows that result as a tip.
 */
#include "shell/ui/failure_tip.h"

#include "db/sql_error.h"
#include "shell/ui/tip_window.h"

#include <QDebug>
#include <new>

namespace parvel {

QString failureCause(const std::exception& e)
{
    // Another desk saving, a full disk or a read-only database are said as such.
    if (const auto* sqlError = dynamic_cast<const SqlError*>(&e))
        return sqlError->userMessage(QStringLiteral("数据库出错"));
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("内存不足");
    return QStringLiteral("程序出错");
}

QString loggedFailure(const QString& whatFailed, const char* logContext, const std::exception& e)
{
    qWarning().noquote() << logContext << ":" << e.what();
    // Example: whatFailed "保存" and a std::bad_alloc give "保存：内存不足", joined with a full-width
    // colon.
    return QStringLiteral("%1：%2").arg(whatFailed, failureCause(e));
}

void showFailureTip(const QString& whatFailed, const char* logContext, const std::exception& e)
{
    showTip(TipKind::Asterisk, loggedFailure(whatFailed, logContext, e));
}

} // namespace parvel
