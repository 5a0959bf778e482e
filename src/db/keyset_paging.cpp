#include "db/keyset_paging.h"

#include "db/database.h"

namespace parvel {

KeysetPaging::KeysetPaging(QStringList keyColumns) : m_keys(std::move(keyColumns)) {}

QString KeysetPaging::after(const QVariantList& cursor) const
{
    if (cursor.isEmpty())
        return {};
    // k1>? OR (k1=? AND k2>?) OR (k1=? AND k2=? AND k3>?) ...
    QStringList alternatives;
    for (int i = 0; i < m_keys.size(); ++i) {
        QStringList terms;
        for (int j = 0; j < i; ++j)
            terms << m_keys.at(j) + QStringLiteral("=?");
        terms << m_keys.at(i) + QStringLiteral(">?");
        alternatives << (terms.size() == 1
                             ? terms.first()
                             : QLatin1Char('(') + terms.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
    }
    return QStringLiteral(" AND (") + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

void KeysetPaging::bindAfter(QVariantList& params, const QVariantList& cursor) const
{
    if (cursor.isEmpty())
        return;
    for (int i = 0; i < m_keys.size(); ++i)
        for (int j = 0; j <= i; ++j)
            params << cursor.value(j);
}

QString KeysetPaging::orderBy() const
{
    return QStringLiteral(" ORDER BY ") + m_keys.join(QLatin1Char(','));
}

int KeysetPaging::countRows(const Database& db, const QString& fromWhere, const QVariantList& params)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) ") + fromWhere, params).toInt();
}

} // namespace parvel
