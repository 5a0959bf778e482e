#pragma once

#include <QString>

namespace parvel {

// How a number cell looks under its number format, as far as an import cares: dates and times,
// whole numbers padded with zeros ("000000" keeps the post code 010010), whole numbers ("0"),
// and everything else as Excel's General format shows it.
class NumberFormat
{
public:
    enum class Look { General, Date, DateTime, Time, ZeroPadded, Whole };

    NumberFormat() = default;
    // The format of a cell style: a built-in format id, or a workbook's own format with its code.
    static NumberFormat of(int id, const QString& code = QString());

    Look look() const { return m_look; }
    int digits() const { return m_digits; }

    // The text a number shows. *lostDigits tells whether it is a whole number of more than the
    // 15 significant digits a spreadsheet number holds (an order number typed into a number cell):
    // it is shown as Excel's "0" format shows it, its last digits zeros.
    QString text(double value, bool date1904, bool* lostDigits = nullptr) const;

private:
    Look m_look = Look::General;
    int m_digits = 0;
};

} // namespace parvel
