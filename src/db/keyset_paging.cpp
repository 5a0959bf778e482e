/*
 * Builds the SQL tail of a keyset-paged listing and the values it binds. Each builder has a binder
 * that must get the same cursor or seek and appends values in the order of the ? marks. seek()
 * joins key condition, order and LIMIT/OFFSET; bindSeek() adds the key values, then limit and
 * skip.
 */
#include "db/keyset_paging.h"

#include "db/database.h"

namespace parvel {

KeysetPaging::KeysetPaging(QStringList keyColumns) : m_keys(std::move(keyColumns)) {}

QString KeysetPaging::after(const QVariantList& cursor) const
{
    return beyond(cursor, QLatin1Char('>'));
}

QString KeysetPaging::before(const QVariantList& key) const
{
    return beyond(key, QLatin1Char('<'));
}

// A row-value comparison, (k1,k2)>(?,?): both engines start an index range scan at the key,
// where the spelled-out k1>? OR (k1=? AND k2>?) made them walk the index from its start.
QString KeysetPaging::beyond(const QVariantList& cursor, QChar comparison) const
{
    if (cursor.isEmpty())
        return {};
    // One mark per key column whatever the cursor's length; bindAfter pads a short cursor with
    // null values.
    const QStringList marks(m_keys.size(), QStringLiteral("?"));
    return QStringLiteral(" AND (") + m_keys.join(QLatin1Char(',')) + QLatin1Char(')') + comparison +
           QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
}

void KeysetPaging::bindAfter(QVariantList& params, const QVariantList& cursor) const
{
    if (cursor.isEmpty())
        return;
    for (int i = 0; i < m_keys.size(); ++i)
        params << cursor.value(i);
}

QString KeysetPaging::orderBy(bool descending) const
{
    if (!descending)
        return QStringLiteral(" ORDER BY ") + m_keys.join(QLatin1Char(','));
    // ["PaLi","FLCode"] becomes " ORDER BY PaLi DESC,FLCode DESC".
    return QStringLiteral(" ORDER BY ") + m_keys.join(QStringLiteral(" DESC,")) + QStringLiteral(" DESC");
}

QString KeysetPaging::seek(const PageSeek& seek) const
{
    QString sql;
    // Start and End add no key condition; End differs from Start only by its descending order.
    if (seek.from == PageSeek::From::After)
        sql = after(seek.key);
    else if (seek.from == PageSeek::From::Before)
        sql = before(seek.key);
    return sql + orderBy(seek.descending()) + QStringLiteral(" LIMIT ? OFFSET ?");
}

void KeysetPaging::bindSeek(QVariantList& params, const PageSeek& seek) const
{
    if (seek.from == PageSeek::From::After || seek.from == PageSeek::From::Before)
        bindAfter(params, seek.key);
    // Limit before skip, matching " LIMIT ? OFFSET ?".
    params << seek.limit << seek.skip;
}

int KeysetPaging::countRows(const Database& db, const QString& fromWhere, const QVariantList& params)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) ") + fromWhere, params).toInt();
}

} // namespace parvel
