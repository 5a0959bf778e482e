#pragma once

#include "report/text_fit.h"
#include "waybill/com_font.h"

#include <QHash>
#include <QRect>
#include <QString>
#include <optional>

namespace parvel {

// The size a value is printed at in its box. Without the shrink flag the set size. In a box
// that holds one line at the set size, fitFontSize (the habitual estimate by GBK bytes). In a box
// that holds two or more lines, the largest size from the set size (10 when 0) down to 6 at
// which the wrapped text fits the box as paper lays it out; 6 when none does, so the text stays
// readable and the overflow check names it. Without a GUI application (fonts cannot be measured)
// always fitFontSize.
//
// One chooser serves a run of pages: it measures with one TextFit and remembers which boxes
// hold several lines, so a box is measured only when it does and holds a text.
class FontSizeChooser
{
public:
    // The smallest size a value is shrunk to in a box of several lines: below it a printed
    // address can no longer be read.
    static constexpr int kReadableFloor = 6;

    int printedSize(const ComFont& font, const QRect& box, const QString& text, bool shrinkToFit);

private:
    bool holdsSeveralLines(const ComFont& font, const QRect& box);

    std::optional<TextFit> m_fit;
    QHash<QString, bool> m_severalLines;
};

} // namespace parvel
