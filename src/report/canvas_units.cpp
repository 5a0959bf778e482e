/*
 * Converts points and rectangles between design and screen pixels by multiplying by the zoom or
 * its inverse and rounding each coordinate to the nearest integer.
 */
#include "report/canvas_units.h"

#include <cmath>

namespace parvel {
namespace {

int scaled(int value, double factor)
{
    return int(std::lround(value * factor));
}

} // namespace

QPoint CanvasUnits::toScreen(const QPoint& design) const
{
    return {scaled(design.x(), m_zoom), scaled(design.y(), m_zoom)};
}

QRect CanvasUnits::toScreen(const QRect& design) const
{
    const QPoint topLeft = toScreen(design.topLeft());
    // Width and height are scaled as a point, so a 10 × 7 box at zoom 1.5 becomes 15 × 11, since
    // 10.5 rounds away from zero.
    const QPoint size = toScreen(QPoint(design.width(), design.height()));
    return QRect(topLeft, QSize(size.x(), size.y()));
}

QPoint CanvasUnits::toDesign(const QPoint& screen) const
{
    return {scaled(screen.x(), 1.0 / m_zoom), scaled(screen.y(), 1.0 / m_zoom)};
}

QRect CanvasUnits::toDesign(const QRect& screen) const
{
    const QPoint topLeft = toDesign(screen.topLeft());
    const QPoint size = toDesign(QPoint(screen.width(), screen.height()));
    return QRect(topLeft, QSize(size.x(), size.y()));
}

} // namespace parvel
