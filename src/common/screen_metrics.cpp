/*
 * Scales design distances to the width of a reference panel and limits restored window sizes to
 * the frame.
 */
#include "common/screen_metrics.h"

#include "common/text_helpers.h"

#include <algorithm>

namespace parvel {

int scaleToScreen(double designPixels, int referenceWidth)
{
    // Example: a reference width of 1250 and 8 design pixels give 10.
    return static_cast<int>(roundHalfUp(referenceWidth * designPixels / 1000.0));
}

int layoutMarginAdjust(int storedMargin)
{
    return storedMargin - 50;
}

int clampToMainWidth(int width, int frameWidth)
{
    return std::min(frameWidth, width);
}

int clampToMainHeight(int height, int frameHeight)
{
    return std::min(frameHeight - 40, height);
}

} // namespace parvel
