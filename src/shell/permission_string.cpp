/*
 * Translates between the permission string and single rights. Each catalogue row owns two base-32
 * digits starting at position block + 2·row − 1. rightGranted decodes them into ten bits and reads
 * one, and setRight rewrites one bit and encodes both digits back. hasRight first maps a module
 * word and a window word to a block and a row. hiddenMenuItems walks the rights catalogue and
 * lists the menu item of each row whose first bit is off.
 */
#include "shell/permission_string.h"

#include "shell/rights_catalogue.h"

namespace parvel {
namespace {

// A character's index in this text is its five-bit value, so "F" is 15 and "V" is 31.
const QString kDigits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUV");
constexpr int kBits = 10;

QString digitBits(QChar digit)
{
    const qsizetype value = kDigits.indexOf(digit);
    if (value < 0)
        return QStringLiteral("00000");
    // The index in binary, padded to five places: "F" at 15 gives "01111".
    return QStringLiteral("%1").arg(value, 5, 2, QLatin1Char('0'));
}

int moduleBlock(const QString& module)
{
    // The block is the row's offset in the permission string; -1 for an unknown module makes
    // hasRight refuse.
    if (module == u"基本")
        return 0;
    if (module == u"快递")
        return 100;
    return -1;
}

int windowRow(const QString& window)
{
    // The window word alone picks the row, whichever module is asked; 0 means the window is
    // unknown.
    static const QStringList first{QStringLiteral("单位信息"), QStringLiteral("快递开单"),
                                   QStringLiteral("快递单"), QStringLiteral("标签打印")};
    static const QStringList second{QStringLiteral("职员信息"), QStringLiteral("历史快递单"),
                                    QStringLiteral("历史标签")};
    if (first.contains(window))
        return 1;
    if (second.contains(window))
        return 2;
    if (window == u"其它资料")
        return 3;
    return 0;
}

} // namespace

QString newUserPermissions()
{
    return QString(kPermissionLength, QLatin1Char('0'));
}

QString administratorPermissions()
{
    return QString(kPermissionLength, QLatin1Char('V'));
}

QString decodeRightDigits(const QString& text)
{
    // A missing character becomes a null QChar, which is not one of kDigits, so a short text still
    // yields ten bits.
    return digitBits(text.size() > 0 ? text.at(0) : QChar()) +
           digitBits(text.size() > 1 ? text.at(1) : QChar());
}

QChar encodeRightDigit(const QString& bits)
{
    if (bits.size() != 5)
        return QLatin1Char('0');
    int value = 0;
    for (QChar bit : bits) {
        if (bit != QLatin1Char('0') && bit != QLatin1Char('1'))
            return QLatin1Char('0');
        // Most significant bit first: "01111" builds 0, 1, 3, 7, 15, which gives "F".
        value = value * 2 + (bit == QLatin1Char('1') ? 1 : 0);
    }
    return kDigits.at(value);
}

bool rightGranted(const QString& permissions, int block, int row, int n)
{
    if (row < 1 || n < 1 || n > kBits)
        return false;
    // Example: block 100, row 2 gives position 103, so the row's digits are characters 103 and 104
    // (1-based).
    const int position = block + 2 * row - 1;
    if (position < 1 || position > permissions.size())
        return false;
    // Right n is bit n−1 of the ten, so right 1 is the top bit of the first digit.
    return decodeRightDigits(permissions.mid(position - 1, 2)).at(n - 1) == QLatin1Char('1');
}

void setRight(QString& permissions, int block, int row, int n, bool granted)
{
    const int position = block + 2 * row - 1;
    if (row < 1 || position < 1 || n < 1 || n > kBits)
        return;
    // Pads with "0" to at least kPermissionLength and far enough that both digits of the row
    // exist; the string is never shortened.
    if (permissions.size() < position + 1)
        permissions = permissions.leftJustified(qMax(kPermissionLength, position + 1), QLatin1Char('0'));
    QString bits = decodeRightDigits(permissions.mid(position - 1, 2));
    bits[n - 1] = granted ? QLatin1Char('1') : QLatin1Char('0');
    // Bits 1–5 go back into the first digit and bits 6–10 into the second; a character that was
    // not a digit comes back as "0".
    permissions[position - 1] = encodeRightDigit(bits.left(5));
    permissions[position] = encodeRightDigit(bits.mid(5, 5));
}

bool hasRight(const QString& permissions, const QString& module, const QString& window, int n)
{
    const int block = moduleBlock(module);
    const int row = windowRow(window);
    // Row 0 marks an unknown window.
    if (block < 0 || row == 0)
        return false;
    return rightGranted(permissions, block, row, n);
}

QStringList hiddenMenuItems(const QString& permissions)
{
    QStringList hidden;
    for (const RightsBlock& block : rightsCatalogue())
        for (const RightsRow& row : block.rows)
            if (!row.menuItem.isEmpty() && !rightGranted(permissions, row.block, row.row, 1))
                hidden << row.menuItem;
    return hidden;
}

} // namespace parvel
