#pragma once

#include <QString>

namespace parvel::cell_text {

// A number as Excel's General format shows it: up to 15 significant digits, whole numbers
// without a decimal point or exponent (13800138000, never 1.38E+10).
QString number(double value);
// A whole number of 16 to 21 digits as Excel's "0" format shows it: its first 15 significant
// digits, then zeros (123456789012345678 shows as 123456789012346000). Empty for any other value.
QString wholeNumber(double value);
// A whole number padded with zeros to `digits` places (a "00000" format shows 123 as 00123).
QString zeroPadded(double value, int digits);
// An Excel date serial (days since 1899-12-30, or since 1904-01-01 in a 1904 workbook) as
// "yyyy-MM-dd", with " hh:mm:ss" when `withTime`; `timeOnly` gives "hh:mm:ss". Serials outside
// 0 .. 2958465 (9999-12-31) are shown as numbers.
QString dateSerial(double serial, bool date1904, bool withTime, bool timeOnly);

} // namespace parvel::cell_text
