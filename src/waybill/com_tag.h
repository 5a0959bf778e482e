#pragma once

#include <QString>

namespace parvel {

// ReportSub.ComTag: a decimal number "1", print digit, shrink digit, three digits of tab order.
// The leading 1 keeps the two flags from being lost as leading zeros: 110007 is printed, not
// shrunk, tab order 7.
class ComTag
{
public:
    static constexpr int kDefault = 111000;
    static constexpr int kMaxTabOrder = 999;

    ComTag() = default;
    ComTag(bool printed, bool shrinkToFit, int tabOrder);

    // Readers take the second and third characters of the decimal text as the flags and the
    // number mod 1000 as the tab order, so any stored number reads as something.
    static ComTag fromNumber(int value);
    // Tab order outside 0..999 is clamped so the digits keep their places.
    int toNumber() const;

    bool printed() const { return m_printed; }
    bool shrinkToFit() const { return m_shrinkToFit; }
    int tabOrder() const { return m_tabOrder; }
    void setPrinted(bool on) { m_printed = on; }
    void setShrinkToFit(bool on) { m_shrinkToFit = on; }
    void setTabOrder(int order) { m_tabOrder = order; }

    bool operator==(const ComTag&) const = default;

private:
    bool m_printed = true;
    bool m_shrinkToFit = true;
    int m_tabOrder = 0;
};

} // namespace parvel
