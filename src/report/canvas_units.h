#pragma once

#include "common/length.h"

#include <QPoint>
#include <QRect>

namespace parvel {

// The design page's units: items sit in design pixels of 1/96 inch; the canvas shows them at a
// zoom (1 = one design pixel per screen pixel, the form image at its natural size); paper
// lengths come from design pixels through Length.
class CanvasUnits
{
public:
    static constexpr double kMinZoom = 0.25;
    static constexpr double kMaxZoom = 8.0;

    explicit CanvasUnits(double zoom = 1.0) { setZoom(zoom); }

    double zoom() const { return m_zoom; }
    void setZoom(double zoom) { m_zoom = qBound(kMinZoom, zoom, kMaxZoom); }

    QPoint toScreen(const QPoint& design) const;
    QRect toScreen(const QRect& design) const;
    // Screen pixels back to whole design pixels (rounded to the nearest).
    QPoint toDesign(const QPoint& screen) const;
    QRect toDesign(const QRect& screen) const;

    static Length toLength(int designPixels) { return Length::px96(designPixels); }
    static int fromLength(Length length) { return length.roundedPx96(); }

private:
    double m_zoom = 1.0;
};

} // namespace parvel
