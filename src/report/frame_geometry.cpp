/*
 * Computes the selection frame's handle squares, finds which handle a point hits, and turns a drag
 * delta into a moved or resized box kept within the bounds. The four moves* helpers tell which
 * edges a handle drags, so a corner handle moves two edges and an edge handle moves one.
 */
#include "report/frame_geometry.h"

#include <QtGlobal>

namespace parvel {
namespace {

bool movesLeft(FrameHandle h)
{
    return h == FrameHandle::TopLeft || h == FrameHandle::Left || h == FrameHandle::BottomLeft;
}

bool movesRight(FrameHandle h)
{
    return h == FrameHandle::TopRight || h == FrameHandle::Right || h == FrameHandle::BottomRight;
}

bool movesTop(FrameHandle h)
{
    return h == FrameHandle::TopLeft || h == FrameHandle::Top || h == FrameHandle::TopRight;
}

bool movesBottom(FrameHandle h)
{
    return h == FrameHandle::BottomLeft || h == FrameHandle::Bottom || h == FrameHandle::BottomRight;
}

// A handle square from its left and top corner.
QRect square(int left, int top)
{
    return QRect(left, top, FrameGeometry::kHandleSize, FrameGeometry::kHandleSize);
}

} // namespace

QRect FrameGeometry::handleRect(FrameHandle handle, const QSize& frameSize)
{
    const int w = frameSize.width();
    const int h = frameSize.height();
    const int s = kHandleSize;
    switch (handle) {
    case FrameHandle::TopLeft:
        return square(0, 0);
    case FrameHandle::Top:
        // Subtracting 3 places the 5-pixel square around the midpoint: a 40-wide frame puts the
        // top handle at x 17 to 21.
        return square(w / 2 - 3, 0);
    case FrameHandle::TopRight:
        return square(w - s, 0);
    case FrameHandle::Right:
        return square(w - s, h / 2 - 3);
    case FrameHandle::BottomRight:
        return square(w - s, h - s);
    case FrameHandle::Bottom:
        return square(w / 2 - 3, h - s);
    case FrameHandle::BottomLeft:
        return square(0, h - s);
    case FrameHandle::Left:
        return square(0, h / 2 - 3);
    case FrameHandle::None:
        break;
    }
    return {};
}

FrameHandle FrameGeometry::handleAt(const QPoint& point, const QSize& frameSize)
{
    // Handles are tested in number order from 1 and the first hit wins, which decides the result
    // where squares overlap on a small frame.
    for (int n = 1; n <= kHandleCount; ++n)
        if (handleRect(handle(n), frameSize).contains(point))
            return handle(n);
    return FrameHandle::None;
}

QPoint FrameGeometry::clampedDelta(const QRect& group, const QPoint& delta, const QRect& bounds)
{
    // The delta is first capped by the room to the right, then raised to the room to the left, so
    // the left edge wins when the group is wider than the bounds. For example, group 0..99 in
    // bounds 10..49 gives dx 10 for any delta.
    const int dx = qMax(bounds.left() - group.left(), qMin(delta.x(), bounds.right() - group.right()));
    const int dy = qMax(bounds.top() - group.top(), qMin(delta.y(), bounds.bottom() - group.bottom()));
    return {dx, dy};
}

QRect FrameGeometry::moved(const QRect& box, const QPoint& delta, const QRect& bounds)
{
    return box.translated(clampedDelta(box, delta, bounds));
}

QRect FrameGeometry::resized(const QRect& box, FrameHandle handle, const QPoint& delta, const QRect& bounds)
{
    if (handle == FrameHandle::None)
        return moved(box, delta, bounds);
    // Edges as exclusive coordinates: right = left + width.
    int left = box.left();
    int top = box.top();
    int right = box.left() + box.width();
    int bottom = box.top() + box.height();
    const int boundsRight = bounds.left() + bounds.width();
    const int boundsBottom = bounds.top() + bounds.height();
    if (movesLeft(handle))
        left = qBound(qMin(bounds.left(), left), left + delta.x(), right - kMinSize);
    if (movesRight(handle))
        right = qBound(left + kMinSize, right + delta.x(), qMax(boundsRight, right));
    if (movesTop(handle))
        top = qBound(qMin(bounds.top(), top), top + delta.y(), bottom - kMinSize);
    if (movesBottom(handle))
        bottom = qBound(top + kMinSize, bottom + delta.y(), qMax(boundsBottom, bottom));
    return QRect(left, top, right - left, bottom - top);
}

} // namespace parvel
