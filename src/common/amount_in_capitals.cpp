/*
 * Writes an amount as Chinese capital numerals. It rounds to whole fen, writes every digit
 * followed by the unit of its place, then removes redundant zeros and units with a fixed sequence
 * of text replacements. The order of those replacements matters, since each one works on the
 * result of the previous.
 */
#include "common/amount_in_capitals.h"

#include <cmath>

namespace parvel {
namespace {

const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
// Units of the places from the last digit (fen) leftwards.
const QString kUnits = QStringLiteral("分角元拾佰仟万拾佰仟亿拾佰仟万");

QString spellDigits(const QString& digits)
{
    // For "10050" (100.50) this gives 壹佰零拾零元伍角零分; place 0 is fen and place 2 is yuan.
    QString result;
    const int count = digits.size();
    for (int i = 0; i < count; ++i) {
        result += kDigits.at(digits.at(i).digitValue());
        const int place = count - 1 - i;
        // A place beyond the unit table gets its digit with no unit.
        if (place < kUnits.size())
            result += kUnits.at(place);
    }
    return result;
}

QString tidyZeros(QString text)
{
    for (const char* zeroUnit : {"零仟", "零佰", "零拾", "零角"})
        text.replace(QString::fromUtf8(zeroUnit), QStringLiteral("零"));
    // A final zero fen marks a whole amount: …伍角零分 becomes …伍角整.
    text.replace(QStringLiteral("零分"), QStringLiteral("整"));
    // Applied twice because one pass halves a run of zeros: four zeros become two and then one.
    text.replace(QStringLiteral("零零"), QStringLiteral("零"));
    text.replace(QStringLiteral("零零"), QStringLiteral("零"));
    text.replace(QStringLiteral("零亿"), QStringLiteral("亿"));
    text.replace(QStringLiteral("零万"), QStringLiteral("万"));
    text.replace(QStringLiteral("零元"), QStringLiteral("元"));
    // An amount of 0 reaches here as just "整" (from "零分"), so it is written out in full.
    if (text == QStringLiteral("整"))
        return QStringLiteral("零元整");
    text.replace(QStringLiteral("亿万"), QStringLiteral("亿零"));
    text.replace(QStringLiteral("零整"), QStringLiteral("整"));
    return text;
}

} // namespace

QString amountInCapitals(double amount)
{
    const QString sign = amount < 0 ? QStringLiteral("负") : QString();
    // Rounds to the nearest fen and drops the sign, which is added back at the end: −3.05 becomes
    // 305.
    const double fen = std::round(std::fabs(amount) * 100.0);
    // Fixed notation with no decimals, so large amounts give plain digits with no exponent.
    const QString digits = QString::number(fen, 'f', 0);
    const QString spelled = tidyZeros(spellDigits(digits));
    return sign + spelled;
}

} // namespace parvel
