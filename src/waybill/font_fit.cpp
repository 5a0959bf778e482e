/*
 * Estimates printed width from a text's GBK byte count and picks the font size at which it fits a
 * box. fitFontSize steps down from the set size, multiplying the byte count by the per-size width
 * from halfCharWidth.
 */
#include "waybill/font_fit.h"

#include "common/gbk.h"
#include "common/text_helpers.h"

#include <array>

namespace parvel {

namespace {

constexpr std::array<double, 20> kHalfCharWidths{1,   1.5, 2,   2.5, 3.5, 4,    4.5,  5.5, 6,    6.5,
                                                 7.5, 8,   8.5, 9.5, 10,  10.5, 11.5, 12,  12.5, 13.5};
constexpr double kOtherSizeWidth = 15;
constexpr int kBoxAllowance = 3;

} // namespace

double halfCharWidth(int size)
{
    // Sizes 1 to 20 index the table at size − 1. Zero, negative sizes and sizes above 20 take 15.
    return size >= 1 && size <= int(kHalfCharWidths.size()) ? kHalfCharWidths[size - 1] : kOtherSizeWidth;
}

int fitFontSize(int size, int boxWidth, const QString& text, bool shrinkToFit)
{
    if (!shrinkToFit)
        return size;
    const int bytes = gbk::byteLength(text);
    for (int b = size == 0 ? kShrinkStartWhenUnset : size; b >= 1; --b) {
        // Example at size 2 (1.5 per byte): 4 bytes give 6, plus 3 is 9, which is less than a box
        // width of 10, so 2 is returned.
        if (roundHalfUp(bytes * halfCharWidth(b)) + kBoxAllowance < boxWidth)
            return b;
    }
    // Reached when even size 1 fails. A set size of 0 is then returned as 0.
    return size;
}

} // namespace parvel
