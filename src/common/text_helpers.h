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
// Text that came from outside (a file, an editor, a paste, a search box) as the program keeps it:
// without control characters other than tab and line breaks (NUL, escape, DEL ...) and without
// halves of surrogate pairs that have lost their other half. Neither prints, searches or stores
// sensibly: NUL ends a C string inside the database engines, a lone surrogate has no UTF-8 form.
QString cleanInputText(const QString& text);
// The machine's host name; "Unkown" when it cannot be read.
QString computerName();

} // namespace parvel
