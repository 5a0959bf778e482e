#pragma once

#include <QString>

class QDebug;

namespace parvel {

// A length on paper. Template boxes are pixels of 1/96 inch, paper sizes and print offsets are
// centimetres, report layouts are millimetres; keeping them in one type with named factories
// and named readers means a box can only reach the printer through an explicit conversion.
// Held in millimetres as a double.
class Length
{
public:
    static constexpr double kMillimetresPerInch = 25.4;
    static constexpr double kPixelsPerInch = 96.0;

    constexpr Length() = default;

    static constexpr Length mm(double value) { return Length(value); }
    static constexpr Length cm(double value) { return Length(value * 10.0); }
    static constexpr Length px96(double value)
    {
        return Length(value * kMillimetresPerInch / kPixelsPerInch);
    }

    constexpr double toMm() const { return m_mm; }
    constexpr double toCm() const { return m_mm / 10.0; }
    constexpr double toPx96() const { return m_mm * kPixelsPerInch / kMillimetresPerInch; }
    // Whole pixels, halves away from zero (a 22 cm form is 831 pixels wide).
    int roundedPx96() const;

    // Centimetres with two decimals, as the template windows show paper sizes and offsets.
    QString cmText() const;

    constexpr Length operator+(Length other) const { return Length(m_mm + other.m_mm); }
    constexpr Length operator-(Length other) const { return Length(m_mm - other.m_mm); }
    constexpr Length operator-() const { return Length(-m_mm); }
    constexpr Length operator*(double factor) const { return Length(m_mm * factor); }
    constexpr Length operator/(double divisor) const { return Length(m_mm / divisor); }
    // The ratio of two lengths is a plain number.
    constexpr double operator/(Length other) const { return m_mm / other.m_mm; }
    Length& operator+=(Length other)
    {
        m_mm += other.m_mm;
        return *this;
    }
    Length& operator-=(Length other)
    {
        m_mm -= other.m_mm;
        return *this;
    }

    constexpr bool operator==(const Length&) const = default;
    constexpr auto operator<=>(const Length&) const = default;
    // Equal within a thousandth of a millimetre: conversions through pixels are not exact.
    bool fuzzyEquals(Length other) const;

private:
    explicit constexpr Length(double mm) : m_mm(mm) {}

    double m_mm = 0.0;
};

constexpr Length operator*(double factor, Length length)
{
    return length * factor;
}

QDebug operator<<(QDebug debug, Length length);

} // namespace parvel
