/*
 * Turns cell numbers into the texts Excel shows: number and wholeNumber for plain numbers,
 * zeroPadded for zero-filled codes, dateSerial for dates and times; zeroPadded and dateSerial fall
 * back to number for values they cannot show.
 */
#include "spreadsheet/cell_text.h"

#include <QDateTime>
#include <cmath>

namespace parvel::cell_text {

QString number(double value)
{
    // -0 also equals 0 here, so it never shows as "-0".
    if (value == 0)
        return QStringLiteral("0");
    // Below 1e15 a whole double fits a qint64 exactly, so it prints with every digit and no
    // exponent.
    if (std::abs(value) < 1e15 && value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

QString wholeNumber(double value)
{
    if (!(std::abs(value) >= 1e15 && std::abs(value) < 1e21))
        return {};
    // "1.23456789012346e+17": the 15 digits, then as many zeros as the exponent leaves.
    const QString scientific = QString::number(std::abs(value), 'e', 14);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString digits = scientific.left(e).remove(QLatin1Char('.'));
    // 1e15 gives "1.00000000000000e+15": its 15 digits plus 15 - 14 = 1 zero, "1000000000000000".
    digits += QString(exponent - 14, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

QString zeroPadded(double value, int digits)
{
    if (value < 0 || value != std::floor(value) || value >= 1e15)
        return number(value);
    return QStringLiteral("%1").arg(qint64(value), digits, 10, QLatin1Char('0'));
}

QString dateSerial(double serial, bool date1904, bool withTime, bool timeOnly)
{
    if (!(serial >= 0 && serial < 2958466.0))
        return number(serial);
    qint64 days = qint64(std::floor(serial));
    qint64 seconds = qint64(std::llround((serial - double(days)) * 86400.0));
    // A fraction within half a second of a whole day rounds to 86400: 0.9999999 becomes day 1 at
    // 00:00:00.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    if (timeOnly)
        return time.toString(QStringLiteral("hh:mm:ss"));
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    // Excel counts a 29 February 1900 that never was: serials before it are one day later.
    if (!date1904 && days < 61)
        base = QDate(1899, 12, 31);
    // Serial 1 gives 1900-01-01 and serial 61 gives 1900-03-01.
    const QDate date = base.addDays(days);
    const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
    return withTime ? day + QLatin1Char(' ') + time.toString(QStringLiteral("hh:mm:ss")) : day;
}

} // namespace parvel::cell_text
