/*
 * Builds the trial page. Each visible text item that is not a picker icon becomes a printable
 * item, numbered in list order and laid out by the ordinary waybill report builder. Every text
 * element in each band then gets a rectangle of its own box placed ahead of the band's elements.
 */
#include "waybill/calibration_page.h"

#include "waybill/template_design.h"

namespace parvel {
namespace {

// Copies only the name and geometry; the pen width comes from kOutlineMm.
ReportElement outlineOf(const ReportElement& text)
{
    ReportElement outline;
    outline.kind = ReportElement::Kind::Rectangle;
    outline.name = text.name;
    outline.left = text.left;
    outline.top = text.top;
    outline.width = text.width;
    outline.height = text.height;
    outline.penWidth = Length::mm(CalibrationPage::kOutlineMm);
    return outline;
}

} // namespace

WaybillReport CalibrationPage::build(const WaybillTemplate& waybillTemplate, const QList<DesignItem>& items)
{
    QList<PrintableItem> printable;
    int index = 0;
    for (const DesignItem& item : items) {
        if (item.kind != DesignItem::Kind::Text || !item.visible || TemplateDesign::isIcon(item))
            continue;
        const ItemPlacement placement = TemplateDesign::placementOf(item);
        // ComTag(true, false, ...) prints every item whatever its stored flag, turns off shrinking
        // and keeps the stored tab order.
        printable << PrintableItem{index++,       item.name,
                                   item.text,     placement.font,
                                   placement.box, ComTag(true, false, placement.tag.tabOrder())};
    }
    ReportLayout layout = buildWaybillReport(waybillTemplate, printable).layout();
    for (ReportBand& band : layout.bands) {
        QList<ReportElement> outlines;
        for (const ReportElement& element : band.elements)
            if (element.kind == ReportElement::Kind::Text)
                outlines << outlineOf(element);
        band.elements = outlines + band.elements;
    }
    return WaybillReport(layout);
}

} // namespace parvel
