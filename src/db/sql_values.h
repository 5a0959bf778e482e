#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

namespace parvel {

// Dates and times cross the database boundary as text "yyyy-MM-dd HH:mm:ss" / "yyyy-MM-dd":
// that is what SQLite's own clock functions produce, it sorts and compares correctly as text,
// and PostgreSQL accepts it for its date and timestamp columns.
QVariant sqlDateTime(const QDateTime& value);
QVariant sqlDate(const QDate& value);
// Reads a date/time field of either engine (QDateTime, or text in the form above or ISO 8601).
QDateTime readDateTime(const QVariant& field);
QDate readDate(const QVariant& field);
// Booleans are 0/1 in SQLite and true/false in PostgreSQL; texts "True"/"-1" from old data too.
bool readBool(const QVariant& field);

} // namespace parvel
