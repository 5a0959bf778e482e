#pragma once

#include <QColor>

namespace parvel {

// Colours of the original forms are stored as Delphi TColor integers, blue-green-red
// (16620629 = #559CFD). Every window converts through here.
inline QColor fromDelphiColor(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

namespace colors {
inline constexpr int kButtonPanel = 16620629; // bottom panels
inline constexpr int kButton = 16708327;      // buttons at rest
inline constexpr int kButtonHover = 15958531; // buttons under the mouse
inline constexpr int kBand = 14352099;        // every other odd row of a list
} // namespace colors

} // namespace parvel
