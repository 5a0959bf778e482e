/*
 * Converts between the stored ReportSub placements of one template and the DesignItem boxes the
 * layout designer edits. load builds one box per catalogue entry through boxFor, using
 * ItemPlacement::defaults() where the template has no row, then appends the two fixed icon
 * pictures. save turns the boxes back through placementOf and writes them with PlacementStore.
 * boxFor and placementOf mirror each other field by field, except that the point size is rounded
 * on the way back.
 */
#include "waybill/template_design.h"

#include "db/database.h"
#include "shell/operation_log.h"
#include "waybill/item_catalogue.h"
#include "waybill/item_format.h"
#include "waybill/placement_store.h"

#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

// The icon's box comes from its stored row, or from the fixed default rectangle when there is
// none. removable is false so the designer keeps both icons on the form.
DesignItem iconFor(const QString& rowName, const std::optional<QRect>& stored, const QRect& fallback)
{
    DesignItem icon;
    icon.name = rowName;
    icon.kind = DesignItem::Kind::Picture;
    icon.box = stored.value_or(fallback);
    icon.removable = false;
    return icon;
}

} // namespace

const QString TemplateDesign::kSenderIcon = PlacementStore::kSenderPickerIconRow;
const QString TemplateDesign::kRecipientIcon = PlacementStore::kRecipientPickerIconRow;
const QRect TemplateDesign::kSenderIconDefault(8, 8, 24, 24);
const QRect TemplateDesign::kRecipientIconDefault(40, 8, 24, 24);
const QString TemplateDesign::kCaption = QStringLiteral("快递单设计调整");

DesignItem TemplateDesign::boxFor(const QString& itemName, const ItemPlacement& placement)
{
    DesignItem box;
    box.name = itemName;
    box.text = itemName;
    box.box = placement.box;
    box.visible = placement.shown;
    // The font is copied field by field into the design box, and the alignment goes through the
    // report alignment.
    box.font.family = placement.font.family();
    box.font.pointSize = placement.font.pointSize();
    box.font.bold = placement.font.bold();
    box.font.italic = placement.font.italic();
    box.font.underline = placement.font.underline();
    box.align = placement.font.reportAlign();
    // The ComTag travels inside the design box as its number, set and read through
    // ItemFormatRules, so placementOf gets back the same tag.
    ItemFormatRules::setTag(box, placement.tag.toNumber());
    return box;
}

ItemPlacement TemplateDesign::placementOf(const DesignItem& box)
{
    ItemPlacement placement;
    placement.box = box.box;
    placement.shown = box.visible;
    // qRound turns a fractional designer size into a whole point size: 10.5 becomes 11 and 10.4
    // becomes 10.
    placement.font = ComFont(box.font.family, qRound(box.font.pointSize), box.font.bold, box.font.italic,
                             box.font.underline, ComFont::fromReportAlign(box.align));
    placement.tag = ComTag::fromNumber(ItemFormatRules::tag(box));
    return placement;
}

bool TemplateDesign::isIcon(const DesignItem& item)
{
    return item.name == kSenderIcon || item.name == kRecipientIcon;
}

QList<DesignItem> TemplateDesign::load(const Database& main, const QString& templateName)
{
    const PlacementStore store(main);
    const QHash<QString, ItemPlacement> placements = store.readPlacements(templateName);
    QList<DesignItem> items;
    for (const CatalogueItem& entry : loadItemCatalogue(main))
        items << boxFor(entry.name, placements.value(entry.name, ItemPlacement::defaults()));
    items << iconFor(kSenderIcon, store.readPickerIcon(templateName, kSenderIcon), kSenderIconDefault);
    items << iconFor(kRecipientIcon, store.readPickerIcon(templateName, kRecipientIcon),
                     kRecipientIconDefault);
    return items;
}

bool TemplateDesign::save(const Database& main, const QString& templateName, const QList<DesignItem>& items,
                          const QString& userCode)
{
    try {
        Transaction transaction(main);
        // Every row is hidden first, so a stored row whose item is not among the saved boxes is
        // kept but left hidden.
        main.exec(QStringLiteral("UPDATE ReportSub SET Show=? WHERE FullName=?"), {false, templateName});
        const PlacementStore store(main);
        // An icon row is written only when the icon is among the items. An icon missing from the
        // list keeps its stored row.
        for (const QString& icon : {kSenderIcon, kRecipientIcon})
            for (const DesignItem& item : items)
                if (item.name == icon)
                    store.writePickerIcon(templateName, icon, item.box);
        // Icons are skipped here so their rows keep the empty font that writePickerIcon gives
        // them.
        for (const DesignItem& item : items)
            if (!isIcon(item))
                store.writePlacement(templateName, item.name, placementOf(item));
        writeOperationLog(main, userCode, QStringLiteral("基本"), kCaption, {templateName});
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        qWarning().noquote() << "template layout not saved:" << e.what();
        return false;
    }
}

} // namespace parvel
