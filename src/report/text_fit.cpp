#include "report/text_fit.h"

#include "report/report_fonts.h"
#include "report/report_renderer.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace parvel {

namespace {

// Text is measured at printer resolution, where rounding to whole dots is negligible.
constexpr double kDotsPerInch = 1200.0;
// Fits within a hundredth of a millimetre: what rounding in a layout can add.
constexpr double kToleranceMm = 0.01;

} // namespace

TextFit::TextFit() : m_device(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    const int dotsPerMeter = qRound(kDotsPerInch / Length::kMillimetresPerInch * 1000.0);
    m_device.setDotsPerMeterX(dotsPerMeter);
    m_device.setDotsPerMeterY(dotsPerMeter);
    m_painter.begin(&m_device);
    m_dotsPerMm = m_device.logicalDpiX() / Length::kMillimetresPerInch;
}

bool TextFit::available()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool TextFit::fits(const ReportElement& element, const QString& text)
{
    const QRectF box(0, 0, element.width.toMm() * m_dotsPerMm, element.height.toMm() * m_dotsPerMm);
    const QRectF area = ReportRenderer::textArea(element, box, m_dotsPerMm);
    m_painter.setFont(reportFont(element.font));
    const QRectF used = m_painter.boundingRect(area, text, ReportRenderer::textOption(element));
    const double tolerance = kToleranceMm * m_dotsPerMm;
    return used.height() <= area.height() + tolerance && used.width() <= area.width() + tolerance;
}

} // namespace parvel
