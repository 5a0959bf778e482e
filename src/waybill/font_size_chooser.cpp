/*
 * Picks the printed size of a box's value. Boxes that hold several lines are measured with
 * TextFit, and the rest fall back to fitFontSize. holdsSeveralLines caches its answer per font and
 * box and creates the TextFit on first use. printedSize calls it in its guard before the loop,
 * which guarantees m_fit exists when the loop calls m_fit->fits.
 */
#include "waybill/font_size_chooser.h"

#include "report/report_layout.h"
#include "waybill/font_fit.h"
#include "waybill/waybill_report.h"

namespace parvel {

namespace {

// A box holds several lines when two lines fit it at the set size.
const QString kTwoLines = QStringLiteral("国\n国");

ReportElement element(const ComFont& font, const QRect& box, int size)
{
    // A placeholder item carries only the font and box. The point size is overridden afterwards so
    // one box can be tried at each candidate size.
    ReportElement e = waybillTextBox(PrintableItem{0, {}, {}, font, box, {}});
    e.font.pointSize = size;
    return e;
}

} // namespace

int FontSizeChooser::printedSize(const ComFont& font, const QRect& box, const QString& text, bool shrinkToFit)
{
    const int size = font.pointSize();
    // The order matters: availability is tested before holdsSeveralLines, so no TextFit is created
    // or measured without a GUI application.
    if (!shrinkToFit || text.isEmpty() || !TextFit::available() || !holdsSeveralLines(font, box))
        return fitFontSize(size, box.width(), text, shrinkToFit);
    const int start = size == 0 ? kShrinkStartWhenUnset : size;
    for (int candidate = start; candidate >= kReadableFloor; --candidate)
        if (m_fit->fits(element(font, box, candidate), text))
            return candidate;
    // When the set size is already below 6 the loop never runs and that size is kept, e.g. 4 gives
    // 4. Otherwise 6 is returned.
    return qMin(start, kReadableFloor);
}

bool FontSizeChooser::holdsSeveralLines(const ComFont& font, const QRect& box)
{
    // The key uses the effective size, so set sizes 0 and 10 share one cache entry. Underline and
    // the text are not part of the key.
    const int size = font.pointSize() == 0 ? kShrinkStartWhenUnset : font.pointSize();
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(font.family())
                            .arg(size)
                            .arg(font.bold())
                            .arg(font.italic())
                            .arg(box.width())
                            .arg(box.height());
    const auto known = m_severalLines.constFind(key);
    if (known != m_severalLines.cend())
        return *known;
    if (!m_fit)
        m_fit.emplace();
    const bool several = m_fit->fits(element(font, box, size), kTwoLines);
    m_severalLines.insert(key, several);
    return several;
}

} // namespace parvel
