/*
 * Walks each page's placed bands and, for every visible text element of those bands, asks TextFit
 * whether the text resolved for that page and band fits the element.
 */
#include "report/overflow_check.h"

#include "report/report_renderer.h"
#include "report/text_fit.h"

namespace parvel {

QList<TextOverflow> findTextOverflow(const ReportRenderer& renderer)
{
    TextFit fit;
    QList<TextOverflow> overflows;
    const ReportLayout& layout = renderer.layout();
    for (int page = 0; page < renderer.pageCount(); ++page) {
        for (const PlacedBand& placed : renderer.pages().at(page).bands) {
            for (const ReportElement& element : layout.bands.at(placed.band).elements) {
                if (element.kind != ReportElement::Kind::Text || !element.visible)
                    continue;
                const QString text = renderer.elementText(element, placed, page);
                // Empty text is skipped and never counts as overflow. An element is reported once
                // for each placed band in which it does not fit.
                if (!text.isEmpty() && !fit.fits(element, text))
                    overflows.append({page, element.name, text});
            }
        }
    }
    return overflows;
}

} // namespace parvel
