#pragma once

namespace parvel {

// Layout arithmetic shared by every window. The inputs that come from the screen and the frame
// are passed in, so the rules are testable without windows.

// A design distance scaled like a 1000-pixel reference panel that the platform scales with the
// screen's text size: referenceWidth is that panel's current width.
int scaleToScreen(double designPixels, int referenceWidth);
// The two-digit layout margin setting minus 50: −50 … 49.
int layoutMarginAdjust(int storedMargin);
// A restored window size never exceeds the frame (height: the frame's minus 40).
int clampToMainWidth(int width, int frameWidth);
int clampToMainHeight(int height, int frameHeight);

} // namespace parvel
