/*
 * Keeps the registered reference width in one file-scope variable and falls back to a DPI estimate
 * until a positive width is set.
 */
#include "shell/ui/screen_scale.h"

#include "common/screen_metrics.h"

#include <QGuiApplication>
#include <QScreen>

namespace parvel {
namespace {

int g_referenceWidth = 0;

} // namespace

void setScaleReferenceWidth(int width)
{
    g_referenceWidth = width;
}

int scaleReferenceWidth()
{
    // A registered width of zero or less counts as unset.
    if (g_referenceWidth > 0)
        return g_referenceWidth;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // Without a screen, 96 DPI is assumed. At 144 DPI the estimate is 1000 × 1.5 = 1500, rounded
    // to the nearest integer.
    return static_cast<int>(1000.0 * dpi / 96.0 + 0.5);
}

int scaleToScreen(double designPixels)
{
    return scaleToScreen(designPixels, scaleReferenceWidth());
}

} // namespace parvel
