/*
 * Updates the sign-off columns, SignTime and Sign, of one ExpressList row keyed by PaLi, and each
 * method reports a missing row through its return value.
 */
#include "history/waybill_sign_off.h"

#include "db/database.h"
#include "db/dialect.h"
#include "db/sql_values.h"

#include <QSqlQuery>

namespace parvel {

QDateTime WaybillSignOff::signNow(int paLi) const
{
    // The update and the read-back of SignTime share one transaction, so the time returned is the
    // one this call wrote; returning before commit() leaves the transaction uncommitted.
    Transaction transaction(m_main);
    const int changed = m_main.exec(
        QStringLiteral("UPDATE ExpressList SET SignTime=%1,Sign=? WHERE PaLi=?").arg(m_main.dialect().now()),
        {true, paLi});
    if (changed == 0)
        return {};
    const QDateTime written =
        m_main.scalar(QStringLiteral("SELECT SignTime FROM ExpressList WHERE PaLi=?"), {paLi}).toDateTime();
    transaction.commit();
    return written;
}

bool WaybillSignOff::signAt(int paLi, const QDateTime& when) const
{
    return m_main.exec(QStringLiteral("UPDATE ExpressList SET SignTime=?,Sign=? WHERE PaLi=?"),
                       {sqlDateTime(when), true, paLi}) > 0;
}

bool WaybillSignOff::unsign(int paLi) const
{
    return m_main.exec(QStringLiteral("UPDATE ExpressList SET SignTime=NULL,Sign=? WHERE PaLi=?"),
                       {false, paLi}) > 0;
}

} // namespace parvel
