#pragma once

#include <QDate>
#include <QString>

namespace parvel {

// The text cut or filled with blanks to exactly n GBK bytes; a two-byte character that would
// straddle the end is replaced by a blank so the width stays exact.
QString padToWidth(const QString& text, int n);
// The last n characters (not bytes); the whole text when it is shorter.
QString rightStr(const QString& text, int n);
// Empty for "0", otherwise the text unchanged.
QString zeroToEmpty(const QString& text);
// Every occurrence of `from` replaced by `to`; an empty `from` leaves the text as it is.
QString replaceAll(const QString& text, const QString& from, const QString& to);
// Whole part plus one when the fraction is at least one half (meant for non-negative numbers).
qint64 roundHalfUp(double x);
// "日" for Sunday, "一" for Monday ... "六" for Saturday; empty for an invalid date.
QString weekdayChar(const QDate& date);
// The machine's host name; "Unkown" when it cannot be read.
QString computerName();

} // namespace parvel
