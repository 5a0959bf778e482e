#include "addressbook/contact_code_allocator.h"

#include "addressbook/contact_table.h"
#include "db/database.h"

#include <QSqlQuery>

namespace parvel {

QString ContactCodeAllocator::nextCode(const QString& group, contact_codes::CodeForm form) const
{
    // Another desk allocating from this table waits here until it has committed, and then reads
    // our row: codes are unique across the whole table, whatever the group.
    m_db.lockSerial(m_table.table());
    for (qint64 number = largestNumber(group) + 1;; ++number) {
        const QString code = contact_codes::memberCode(group, form, number);
        if (code.isEmpty() || !codeExists(code))
            return code;
    }
}

qint64 ContactCodeAllocator::largestNumber(const QString& group) const
{
    return qMax(largestNumber(group, contact_codes::kShortBlock),
                largestNumber(group, contact_codes::kLongBlock));
}

// Codes of one length compare as numbers when compared as text, so the largest code of a length
// holds the largest number. Only when that code is no number (foreign data) are the others read.
qint64 ContactCodeAllocator::largestNumber(const QString& group, int blockWidth) const
{
    const int length = int(contact_codes::memberPrefix(group).size()) + blockWidth;
    const QString where =
        QStringLiteral(" FROM %1 WHERE FLGroup=? AND LENGTH(FLCode)=?").arg(m_table.table());
    const QVariant largest =
        m_db.largest(m_table.table(), QStringLiteral("FLCode"),
                     {QStringLiteral("FLGroup"), QStringLiteral("LENGTH(FLCode)")}, {group, length});
    if (largest.isNull())
        return 0;
    const qint64 number = contact_codes::memberNumber(group, largest.toString());
    if (number >= 0)
        return number;
    QSqlQuery query = m_db.query(
        QStringLiteral("SELECT FLCode") + where + QStringLiteral(" ORDER BY FLCode DESC"), {group, length});
    while (query.next()) {
        const qint64 candidate = contact_codes::memberNumber(group, query.value(0).toString());
        if (candidate >= 0)
            return candidate;
    }
    return 0;
}

int ContactCodeAllocator::nextPosition(const QString& group) const
{
    const QVariant largest =
        m_db.largest(m_table.table(), QStringLiteral("PaLi"), {QStringLiteral("FLGroup")}, {group});
    return largest.isNull() ? 1 : largest.toInt() + 1;
}

bool ContactCodeAllocator::codeExists(const QString& code) const
{
    return m_db.scalar(QStringLiteral("SELECT FLCode FROM %1 WHERE FLCode=?").arg(m_table.table()), {code})
        .isValid();
}

} // namespace parvel
