/*
 * Reads and writes fixed-position fields of the settings text, counting positions from 1: typed
 * getters and setters format their value and go through field and setField, which pad or cut to
 * the field's width, so a text shorter than a field reads as blanks and grows only as far as the
 * field written.
 */
#include "common/configuration_string.h"

#include <QtGlobal>

namespace parvel {

QString ConfigurationString::field(int first, int length) const
{
    // The 1-based first becomes mid's 0-based start; a text that ends inside or before the field
    // is padded with blanks, so the result always has exactly length characters.
    return m_text.mid(first - 1, length).leftJustified(length, QLatin1Char(' '));
}

void ConfigurationString::setField(int first, int length, const QString& value)
{
    // Before replacing, the text is padded with blanks up to the field's end, so writing position
    // 34 into a 3-character text keeps those 3 characters and leaves blanks between.
    const int end = first - 1 + length;
    if (m_text.size() < end)
        m_text = m_text.leftJustified(end, QLatin1Char(' '));
    m_text.replace(first - 1, length, value.left(length).leftJustified(length, QLatin1Char(' ')));
}

int ConfigurationString::backupDays() const
{
    // A blank or missing position gives toInt's 0, which reads as the reminder being off.
    return field(1, 1).toInt();
}

void ConfigurationString::setBackupDays(int days)
{
    // Only one digit fits the field, so 12 is stored as 9 and -1 as 0.
    setField(1, 1, QString::number(qBound(0, days, 9)));
}

int ConfigurationString::layoutMargin() const
{
    bool ok = false;
    const int margin = field(2, 2).trimmed().toInt(&ok);
    // A blank or non-numeric field (e.g. "  " trimmed to "") falls back to 50.
    return ok ? margin : 50;
}

void ConfigurationString::setLayoutMargin(int margin)
{
    // Written as two digits with a leading zero: 7 becomes "07", 150 becomes "99".
    setField(2, 2, QStringLiteral("%1").arg(qBound(0, margin, 99), 2, 10, QLatin1Char('0')));
}

QDate ConfigurationString::bannerRefreshDate() const
{
    return QDate::fromString(field(34, 8), QStringLiteral("yyyyMMdd"));
}

void ConfigurationString::setBannerRefreshDate(const QDate& date)
{
    // An invalid date writes an empty value, which setField pads to eight blanks.
    setField(34, 8, date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QString());
}

} // namespace parvel
