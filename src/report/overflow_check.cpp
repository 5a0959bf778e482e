#include "report/overflow_check.h"

#include "report/report_fonts.h"
#include "report/report_renderer.h"

#include <QImage>
#include <QPainter>

namespace parvel {

namespace {

// Text is measured at printer resolution, where rounding to whole dots is negligible.
constexpr double kDotsPerInch = 1200.0;
// Fits within a hundredth of a millimetre: what rounding in a layout can add.
constexpr double kToleranceMm = 0.01;

} // namespace

QList<TextOverflow> findTextOverflow(const ReportRenderer& renderer)
{
    QImage device(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(kDotsPerInch / Length::kMillimetresPerInch * 1000.0);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&device);
    const double dotsPerMm = device.logicalDpiX() / Length::kMillimetresPerInch;
    const double tolerance = kToleranceMm * dotsPerMm;

    QList<TextOverflow> overflows;
    const ReportLayout& layout = renderer.layout();
    for (int page = 0; page < renderer.pageCount(); ++page) {
        for (const PlacedBand& placed : renderer.pages().at(page).bands) {
            for (const ReportElement& element : layout.bands.at(placed.band).elements) {
                if (element.kind != ReportElement::Kind::Text || !element.visible)
                    continue;
                const QString text = renderer.elementText(element, placed, page);
                if (text.isEmpty())
                    continue;
                const QRectF area = ReportRenderer::textArea(
                    element, renderer.elementBox(element, placed, dotsPerMm), dotsPerMm);
                painter.setFont(reportFont(element.font));
                const QRectF used = painter.boundingRect(area, text, ReportRenderer::textOption(element));
                if (used.height() > area.height() + tolerance || used.width() > area.width() + tolerance)
                    overflows.append({page, element.name, text});
            }
        }
    }
    return overflows;
}

} // namespace parvel
