#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace parvel {

// The handles of the frame laid around a selected item on the design canvas, numbered clockwise
// from the top-left corner; None is the frame's inside, which moves the item.
enum class FrameHandle { None = 0, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// Geometry of the eight-handle frame and of the moves and resizes it makes. Boxes are in design
// pixels (1/96 inch); the frame's bounds are the item's bounds widened by kBorder on each side,
// and each handle is a filled kHandleSize square at a corner or an edge midpoint.
class FrameGeometry
{
public:
    static constexpr int kBorder = 2;
    static constexpr int kHandleSize = 5;
    static constexpr int kHandleCount = 8;
    // A resize never makes a box narrower or lower than this.
    static constexpr int kMinSize = 1;

    static QRect frameAround(const QRect& item)
    {
        return item.adjusted(-kBorder, -kBorder, kBorder, kBorder);
    }
    static QRect itemInside(const QRect& frame)
    {
        return frame.adjusted(kBorder, kBorder, -kBorder, -kBorder);
    }

    // The handle's square in frame coordinates, for a frame of the given size (w, h; halves
    // rounded down): 1 (0, 0), 2 (w/2 − 3, 0), 3 (w − 5, 0), 4 (w − 5, h/2 − 3), 5 (w − 5, h − 5),
    // 6 (w/2 − 3, h − 5), 7 (0, h − 5), 8 (0, h/2 − 3), each 5 × 5. Empty for None.
    static QRect handleRect(FrameHandle handle, const QSize& frameSize);
    // The handle under a point in frame coordinates; None elsewhere.
    static FrameHandle handleAt(const QPoint& point, const QSize& frameSize);
    static FrameHandle handle(int number) { return FrameHandle(number); }

    // The part of `delta` that keeps `group` (the boxes moved together) inside `bounds`. A group
    // larger than the bounds keeps its top-left edge inside.
    static QPoint clampedDelta(const QRect& group, const QPoint& delta, const QRect& bounds);
    // The box moved by delta, kept inside bounds.
    static QRect moved(const QRect& box, const QPoint& delta, const QRect& bounds);
    // The box with the handle's edges moved by delta: the opposite edges stay, the moved edges
    // stop kMinSize short of them and at the bounds. None moves the whole box.
    static QRect resized(const QRect& box, FrameHandle handle, const QPoint& delta, const QRect& bounds);
};

} // namespace parvel
