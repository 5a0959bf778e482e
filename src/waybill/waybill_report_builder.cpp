/*
 * Builds waybill reports from a template name and items, from the entry window's editors, from a
 * record, or from a saved serial; every path ends in the template-named build. Templates,
 * per-template placements and the item catalogue are read from the database on first use and
 * cached in the builder, so a reused builder reads each of them only once. Printable items follow
 * the catalogue in index order and include only placed items. Each value is turned into text, and
 * its point size is chosen by the shared FontSizeChooser.
 */
#include "waybill/waybill_report_builder.h"

#include "waybill/placement_store.h"
#include "waybill/template_store.h"
#include "waybill/waybill_editor_values.h"
#include "waybill/waybill_record.h"
#include "waybill/waybill_store.h"

#include <QDate>

namespace parvel {

namespace {

QString savedText(const QVariant& value)
{
    // Renders a saved value the way the editors print it: tick boxes as a tick mark or nothing,
    // and dates as yyyy-MM-dd.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("√") : QString();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return value.toString();
}

} // namespace

const std::optional<WaybillTemplate>& WaybillReportBuilder::templateNamed(const QString& name) const
{
    auto found = m_templates.find(name);
    if (found == m_templates.end())
        found = m_templates.insert(name, TemplateStore(m_db).readByName(name));
    return *found;
}

const QHash<QString, ItemPlacement>& WaybillReportBuilder::placementsOf(const QString& templateName) const
{
    auto found = m_placements.find(templateName);
    if (found == m_placements.end())
        found = m_placements.insert(templateName, PlacementStore(m_db).readPlacements(templateName));
    return *found;
}

const QList<CatalogueItem>& WaybillReportBuilder::catalogue() const
{
    if (!m_catalogue)
        m_catalogue = loadItemCatalogue(m_db);
    return *m_catalogue;
}

std::optional<WaybillReport> WaybillReportBuilder::build(const QString& templateName,
                                                         const QList<PrintableItem>& items,
                                                         QString* error) const
{
    const std::optional<WaybillTemplate>& waybillTemplate = templateNamed(templateName);
    if (!waybillTemplate) {
        if (error)
            *error = QStringLiteral("快递模板【%1】不存在").arg(templateName);
        return std::nullopt;
    }
    return buildWaybillReport(*waybillTemplate, items);
}

std::optional<WaybillReport> WaybillReportBuilder::build(const WaybillEditorValues& editors,
                                                         QString* error) const
{
    return build(editors.templateName(), printableItemsFromEditors(editors), error);
}

std::optional<WaybillReport> WaybillReportBuilder::build(const WaybillRecord& waybill, QString* error) const
{
    return build(waybill.templateName(), printableItems(waybill), error);
}

std::optional<WaybillReport> WaybillReportBuilder::buildSaved(int serial, QString* error) const
{
    // A missing serial fills error and returns nothing, as an unknown template does.
    const std::optional<WaybillRecord> waybill = WaybillStore(m_db).read(serial);
    if (!waybill) {
        if (error)
            *error = QStringLiteral("流水号【%1】的快递单不存在").arg(serial);
        return std::nullopt;
    }
    return build(*waybill, error);
}

namespace {

bool isPlacedItem(const QHash<QString, ItemPlacement>& placements, const QString& name)
{
    const auto found = placements.constFind(name);
    // An item prints only when the template has a placement for it that is shown. The two picker
    // icon rows may be placed but never print.
    return found != placements.cend() && found->shown && name != PlacementStore::kSenderPickerIconRow &&
           name != PlacementStore::kRecipientPickerIconRow;
}

} // namespace

QSet<int> WaybillReportBuilder::placedItems(const QString& templateName) const
{
    const QHash<QString, ItemPlacement>& placements = placementsOf(templateName);
    QSet<int> placed;
    for (int index = 0; index < catalogue().size(); ++index)
        if (isPlacedItem(placements, catalogue().at(index).name))
            placed.insert(index);
    return placed;
}

QList<PrintableItem> WaybillReportBuilder::printableItems(const WaybillRecord& waybill) const
{
    const QHash<QString, ItemPlacement>& placements = placementsOf(waybill.templateName());
    const QList<CatalogueItem>& items = catalogue();
    QList<PrintableItem> printable;
    // Walking the catalogue by index already gives index order, so no sort is needed.
    for (int index = 0; index < items.size(); ++index) {
        const QString& name = items.at(index).name;
        if (!isPlacedItem(placements, name))
            continue;
        const auto found = placements.constFind(name);
        // Font, box and tag come from the template's placement, not from the record; the point
        // size is then chosen for this value.
        PrintableItem item{index,       name,       savedText(waybill.itemValue(index)),
                           found->font, found->box, found->tag};
        item.font.setPointSize(
            m_sizes.printedSize(found->font, found->box, item.value, found->tag.shrinkToFit()));
        printable.append(item);
    }
    return printable;
}

} // namespace parvel
