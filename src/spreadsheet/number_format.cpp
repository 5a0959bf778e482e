/*
 * Classifies a number format once, in of(), into a Look and a digit count; text() then renders
 * each value through cell_text by that Look. Built-in ids are decided by id alone, and the code is
 * read only for other ids. A value a Look cannot show falls back to the General or zero-filled
 * whole form.
 */
#include "spreadsheet/number_format.h"

#include "spreadsheet/cell_text.h"

#include <QRegularExpression>
#include <cmath>

namespace parvel {
namespace {

// The letters of a format code outside quoted text, brackets and escapes: they decide whether
// it shows a date, a time or both.
QString formatLetters(const QString& code)
{
    QString letters;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('['))
            ++bracket;
        else if (c == QLatin1Char(']'))
            bracket = qMax(0, bracket - 1);
        else if (bracket == 0)
            letters += c.toLower();
    }
    return letters;
}

// Serials Excel shows as dates: 0 (1900-01-00) up to 9999-12-31.
bool isDateSerial(double value)
{
    return value >= 0 && value < 2958466.0;
}

} // namespace

NumberFormat NumberFormat::of(int id, const QString& code)
{
    NumberFormat format;
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58)) {
        format.m_look = Look::Date;
    } else if (id == 22) {
        format.m_look = Look::DateTime;
    } else if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47)) {
        format.m_look = Look::Time;
    } else if (id == 1) {
        format.m_look = Look::Whole;
    } else if (!code.isEmpty()) {
        static const QRegularExpression zeros(QStringLiteral("^0+$"));
        const QString letters = formatLetters(code);
        // Only y and d mark a date and h and s a time; m, month or minute, decides nothing alone.
        // "Day "d is a date, since the quoted text is left out.
        const bool date = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d'));
        const bool time = letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s'));
        if (date) {
            format.m_look = time ? Look::DateTime : Look::Date;
        } else if (time) {
            format.m_look = Look::Time;
        } else if (zeros.match(code).hasMatch()) {
            format.m_look = code.size() > 1 ? Look::ZeroPadded : Look::Whole;
            format.m_digits = int(code.size());
        }
    }
    return format;
}

QString NumberFormat::text(double value, bool date1904, bool* lostDigits) const
{
    if (lostDigits)
        *lostDigits = false;
    switch (m_look) {
    case Look::Date:
        if (isDateSerial(value))
            return cell_text::dateSerial(value, date1904, false, false);
        break;
    case Look::DateTime:
        if (isDateSerial(value))
            return cell_text::dateSerial(value, date1904, value != std::floor(value), false);
        break;
    case Look::Time:
        if (isDateSerial(value))
            return cell_text::dateSerial(value, date1904, false, true);
        break;
    case Look::ZeroPadded:
        if (std::abs(value) < 1e15)
            return cell_text::zeroPadded(std::round(value), m_digits);
        break;
    case Look::Whole:
        if (std::abs(value) < 1e15)
            return cell_text::number(std::round(value));
        break;
    case Look::General:
        break;
    }
    // Reached for General and for values a Look could not show; only the whole-number text of 1e15
    // up to 1e21 sets lostDigits.
    const QString whole = cell_text::wholeNumber(value);
    if (!whole.isEmpty()) {
        if (lostDigits)
            *lostDigits = true;
        return whole;
    }
    return cell_text::number(value);
}

} // namespace parvel
