#pragma once

#include <QString>

namespace parvel {

// The size shrinking starts from when a box's set size is 0.
inline constexpr int kShrinkStartWhenUnset = 10;

// The width in report units (1/96 inch) of one GBK byte of text at a font size in points, as the
// stored templates were calibrated: 1 → 1, 2 → 1.5 … 20 → 13.5, any other size 15.
double halfCharWidth(int size);

// The size a text is printed at in a box `boxWidth` units wide. Without the shrink flag the given
// size. With it, from the given size (10 when it is 0) down to 1, the first size at which the
// text's GBK byte length × halfCharWidth, rounded half up, plus 3 is less than the box width;
// the given size when none is.
int fitFontSize(int size, int boxWidth, const QString& text, bool shrinkToFit);

} // namespace parvel
