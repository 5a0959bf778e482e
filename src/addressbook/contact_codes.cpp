/*
 * Builds and parses member codes: memberPrefix and blockWidth fix the shape of a group's codes,
 * memberCode writes a number into that shape and memberNumber reads one back. Each gives an empty
 * code or -1 for anything outside that shape, never a guess.
 */
#include "addressbook/contact_codes.h"

namespace parvel::contact_codes {
namespace {

bool allDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString memberPrefix(const QString& group)
{
    // Members of "00000" carry no prefix, so number 3 there is "00003" and not "0000000003".
    return isQuickSaveGroup(group) ? QString() : group;
}

int blockWidth(const QString& group, CodeForm form)
{
    if (isQuickSaveGroup(group))
        return kShortBlock;
    return form == CodeForm::Long ? kLongBlock : kShortBlock;
}

qint64 largestNumber(const QString& group, CodeForm form)
{
    return blockWidth(group, form) == kShortBlock ? 99999 : 99999999;
}

QString memberCode(const QString& group, CodeForm form, qint64 number)
{
    // A number too large for its block, such as 100000 in a 5-digit block, gives an empty code;
    // the allocator returns that as its sign of a full block.
    if (number < 0 || number > largestNumber(group, form))
        return {};
    return memberPrefix(group) +
           QStringLiteral("%1").arg(number, blockWidth(group, form), 10, QLatin1Char('0'));
}

qint64 memberNumber(const QString& group, const QString& code)
{
    const QString prefix = memberPrefix(group);
    if (!code.startsWith(prefix))
        return -1;
    const QStringView block = QStringView(code).mid(prefix.size());
    // Only the two block widths count: "00000000" followed by "123456" gives -1.
    if ((block.size() != kShortBlock && block.size() != kLongBlock) || !allDigits(block))
        return -1;
    return block.toLongLong();
}

bool canClassify(const QString& code)
{
    return code.size() < kDepthLimit;
}

} // namespace parvel::contact_codes
