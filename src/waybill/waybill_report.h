#pragma once

#include "report/record_source.h"
#include "report/report_layout.h"
#include "report/report_renderer.h"
#include "waybill/printable_item.h"
#include "waybill/waybill_template.h"

#include <QList>
#include <memory>

namespace parvel {

class WaybillEditorValues;
class WaybillRecord;

// The one-page report of a waybill: paper Width × Height cm of the template, the overall offset
// as the left and top margin, one data band over a one-record source, one text box per item.
// Its renderers share the one record the band prints, so they may outlive the report.
class WaybillReport
{
public:
    // The record source of the data band ("表格行数据", one record).
    static const QString kRecordSourceName;

    explicit WaybillReport(ReportLayout layout);

    const ReportLayout& layout() const { return m_layout; }
    ReportRenderer renderer() const;

private:
    ReportLayout m_layout;
    std::shared_ptr<RecordList> m_record;
};

// Builds the page from the template's paper and offset and the printable items, in index
// order: report name "快递单[T]"; paper Width × 10 by Height × 10 mm; left and top margin Left × 10
// and Top × 10 mm; landscape for the "竖向" feed; one text box per item at its box, with the
// habitual inner gap of 2 units left and right and 1 at the top, printed only when the item's
// print flag is set. Values are printed verbatim (no placeholders).
WaybillReport buildWaybillReport(const WaybillTemplate& waybillTemplate, const QList<PrintableItem>& items);

// The text box of one printable item: at its box, with the habitual inner gap of 2 units left
// and right and 1 at the top, its font and alignment, printed only when the print flag is set.
ReportElement waybillTextBox(const PrintableItem& item);

// The printable items of the waybill being edited: the placed items; text, drop-down and date
// boxes at FontSizeChooser::printedSize, the date as "yyyy-MM-dd", tick boxes "√" when ticked at their plain
// size; alignment from text boxes only, the other kinds print left-aligned.
QList<PrintableItem> printableItemsFromEditors(const WaybillEditorValues& editors);

} // namespace parvel
