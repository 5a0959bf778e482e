#pragma once

namespace parvel {

// The width of the frame's hidden 1000-pixel reference panel, as the platform scaled it for the
// screen's text size. The frame registers it; before that it follows the screen's DPI.
void setScaleReferenceWidth(int width);
int scaleReferenceWidth();
// A design distance in screen pixels (see the two-argument form in common/screen_metrics.h).
int scaleToScreen(double designPixels);

} // namespace parvel
