/*
 * Packs the print flag, shrink flag and tab order into the six-digit ComTag number, and reads any
 * int back.
 */
#include "waybill/com_tag.h"

#include <QtGlobal>

namespace parvel {

ComTag::ComTag(bool printed, bool shrinkToFit, int tabOrder)
    : m_printed(printed), m_shrinkToFit(shrinkToFit), m_tabOrder(tabOrder)
{
}

ComTag ComTag::fromNumber(int value)
{
    const QString digits = QString::number(value);
    ComTag tag;
    // 110007 has '1' at index 1 (printed) and '0' at index 2 (not shrunk).
    tag.m_printed = digits.size() > 1 && digits.at(1) == QLatin1Char('1');
    tag.m_shrinkToFit = digits.size() > 2 && digits.at(2) == QLatin1Char('1');
    // qAbs keeps a negative stored number's tab order non-negative: -5 gives 5.
    tag.m_tabOrder = qAbs(value % 1000);
    return tag;
}

int ComTag::toNumber() const
{
    // Printed, shrunk, tab order 42 gives "111042", stored as 111042.
    const QString digits = QStringLiteral("1%1%2%3")
                               .arg(m_printed ? 1 : 0)
                               .arg(m_shrinkToFit ? 1 : 0)
                               .arg(qBound(0, m_tabOrder, kMaxTabOrder), 3, 10, QLatin1Char('0'));
    return digits.toInt();
}

} // namespace parvel
