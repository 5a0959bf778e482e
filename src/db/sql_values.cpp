/*
 * Converts dates and times to and from the text form both engines accept. The writers turn invalid
 * values into SQL null. The readers take whatever a driver returns (QDateTime, QDate or text) and
 * try several text formats. readBool accepts numeric and textual truth values alike.
 */
#include "db/sql_values.h"

namespace parvel {

QVariant sqlDateTime(const QDateTime& value)
{
    return value.isValid() ? QVariant(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
}

QVariant sqlDate(const QDate& value)
{
    return value.isValid() ? QVariant(value.toString(QStringLiteral("yyyy-MM-dd"))) : QVariant();
}

QDateTime readDateTime(const QVariant& field)
{
    if (field.isNull())
        return {};
    if (field.typeId() == QMetaType::QDateTime)
        return field.toDateTime();
    if (field.typeId() == QMetaType::QDate)
        return field.toDate().startOfDay();
    const QString text = field.toString().trimmed();
    // Tried in order: a text with milliseconds fails the first format and matches the second, and
    // a bare date becomes its day's start.
    for (const char* format : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(format));
        if (parsed.isValid())
            return parsed;
    }
    // Last resort; a text no format accepts gives an invalid QDateTime.
    return QDateTime::fromString(text, Qt::ISODateWithMs);
}

QDate readDate(const QVariant& field)
{
    // Null or unparsable input gives an invalid QDate.
    return readDateTime(field).date();
}

bool readBool(const QVariant& field)
{
    if (field.typeId() == QMetaType::Bool)
        return field.toBool();
    if (field.isNull())
        return false;
    // SQLite hands integers over as numbers: no text to build for each check box of a row.
    if (field.typeId() == QMetaType::LongLong || field.typeId() == QMetaType::Int) {
        const qlonglong number = field.toLongLong();
        // Only 1 and -1 count as true; 0, 2 or any other number is false.
        return number == 1 || number == -1;
    }
    // Trimmed and lower-cased, so " True " is true; any other text, "yes" included, is false.
    const QString text = field.toString().trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("-1") || text == QLatin1String("true") ||
           text == QLatin1String("t");
}

} // namespace parvel
