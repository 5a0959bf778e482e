/*
 * Turns a waybill template and a list of printable items into a one-page report layout, and turns
 * the entry window's editor state into those items. buildWaybillReport sets page size, margins and
 * orientation from the template and adds one master-data band with a text box per item.
 * WaybillReport keeps the layout and a shared one-record list. renderer() registers that list
 * under kRecordSourceName, the same name the band uses as its source.
 */
#include "waybill/waybill_report.h"

#include "waybill/font_size_chooser.h"
#include "waybill/waybill_editor_values.h"

namespace parvel {

const QString WaybillReport::kRecordSourceName = QStringLiteral("表格行数据");

namespace {

// The inner gap of a report text box, in report units (1/96 inch): the stored templates were
// placed with it.
constexpr int kGapLeftRight = 2;
constexpr int kGapTop = 1;

} // namespace

ReportElement waybillTextBox(const PrintableItem& item)
{
    ReportElement e;
    e.kind = ReportElement::Kind::Text;
    e.name = item.name;
    e.left = Length::px96(item.box.left());
    e.top = Length::px96(item.box.top());
    e.width = Length::px96(item.box.width());
    e.height = Length::px96(item.box.height());
    e.visible = item.tag.printed();
    e.text = item.value;
    // Each text is already the final value, so field filling is off and the value prints exactly
    // as it stands.
    e.fillFields = false;
    e.font = {item.font.family(), double(item.font.pointSize()), item.font.bold(), item.font.italic(),
              item.font.underline()};
    e.align = item.font.reportAlign();
    e.paddingLeft = Length::px96(kGapLeftRight);
    e.paddingRight = Length::px96(kGapLeftRight);
    e.paddingTop = Length::px96(kGapTop);
    return e;
}

namespace {

QString editorText(const EditorValue& editor)
{
    switch (editor.kind) {
    case ItemKind::DateTimePicker:
        return editor.date.toString(QStringLiteral("yyyy-MM-dd"));
    case ItemKind::CheckBox:
        return editor.ticked ? QStringLiteral("√") : QString();
    case ItemKind::Edit:
    case ItemKind::ComboBox:
        break;
    }
    return editor.text;
}

} // namespace

WaybillReport::WaybillReport(ReportLayout layout)
    : m_layout(std::move(layout)), m_record(std::make_shared<RecordList>())
{
    // The band's source holds this single empty record. The item values live in the text boxes,
    // not in the record.
    m_record->append({});
}

ReportRenderer WaybillReport::renderer() const
{
    // The renderer gets the record list under the source name and also a share of its ownership,
    // which keeps the list alive if the report is destroyed first.
    return ReportRenderer(m_layout, {{kRecordSourceName, m_record.get()}}, m_record);
}

WaybillReport buildWaybillReport(const WaybillTemplate& waybillTemplate, const QList<PrintableItem>& items)
{
    ReportLayout layout;
    layout.name = QStringLiteral("快递单[%1]").arg(waybillTemplate.name);
    layout.page.width = waybillTemplate.paperWidth;
    layout.page.height = waybillTemplate.paperHeight;
    layout.page.marginLeft = waybillTemplate.offsetLeft;
    layout.page.marginTop = waybillTemplate.offsetTop;
    layout.page.orientation = waybillTemplate.feed == WaybillTemplate::FeedDirection::Along
                                  ? ReportPage::Orientation::Landscape
                                  : ReportPage::Orientation::Portrait;
    ReportBand band;
    band.kind = ReportBand::Kind::MasterData;
    band.source = WaybillReport::kRecordSourceName;
    // Height × 10 report units, as the stored layouts have it; items below it still print.
    band.height = Length::px96(waybillTemplate.paperHeight.toCm() * 10.0);
    for (const PrintableItem& item : items)
        band.elements.append(waybillTextBox(item));
    layout.bands.append(band);
    return WaybillReport(std::move(layout));
}

QList<PrintableItem> printableItemsFromEditors(const WaybillEditorValues& editors)
{
    QList<PrintableItem> items;
    FontSizeChooser sizes;
    for (const EditorValue& editor : editors.placedEditors()) {
        PrintableItem item{editor.index, editor.name, editorText(editor),
                           editor.font,  editor.box,  editor.tag};
        // Drop-down, date and tick boxes drop the editor's alignment and print left-aligned. Tick
        // boxes also keep the editor's point size; the other kinds are sized to fit their text in
        // their box.
        if (editor.kind != ItemKind::Edit)
            item.font.setAlignment(ComFont::Alignment::Left);
        if (editor.kind != ItemKind::CheckBox)
            item.font.setPointSize(
                sizes.printedSize(editor.font, editor.box, item.value, editor.tag.shrinkToFit()));
        items.append(item);
    }
    // The sort is stable, so editors that share an index keep the order the window gave them.
    std::stable_sort(items.begin(), items.end(),
                     [](const PrintableItem& a, const PrintableItem& b) { return a.index < b.index; });
    return items;
}

} // namespace parvel
