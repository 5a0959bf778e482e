#pragma once

#include "waybill/font_size_chooser.h"
#include "waybill/item_catalogue.h"
#include "waybill/item_placement.h"
#include "waybill/waybill_report.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace parvel {

class Database;
class WaybillEditorValues;
class WaybillRecord;

// Builds waybill pages from the database: the template's paper and offset from ReportExp, and
// for a saved waybill (reprint) its items from ExpressList and ReportSub. Templates, placements
// and the catalogue are read once per builder, so a batch of reprints reads them once. A
// template name that finds no row is refused with a message (never a page of size zero).
// Statements throw SqlError.
class WaybillReportBuilder
{
public:
    explicit WaybillReportBuilder(const Database& db) : m_db(db) {}

    // The page of the given items on the named template; nullopt and the reason in `error`.
    std::optional<WaybillReport> build(const QString& templateName, const QList<PrintableItem>& items,
                                       QString* error) const;
    // The page of the waybill being edited in the entry window.
    std::optional<WaybillReport> build(const WaybillEditorValues& editors, QString* error) const;
    // The page of a saved waybill.
    std::optional<WaybillReport> build(const WaybillRecord& waybill, QString* error) const;
    // The page of the saved waybill with the serial; a serial that finds no waybill is refused.
    std::optional<WaybillReport> buildSaved(int serial, QString* error) const;

    // The catalogue items with a shown placement on the template (picker icons excluded).
    QSet<int> placedItems(const QString& templateName) const;

    // A saved waybill's printable items: the catalogue items with a shown placement on its
    // template (picker icons excluded), the stored column as text, tick boxes "√" when yes, the
    // date "yyyy-MM-dd", every item at FontSizeChooser::printedSize with the placement's font and alignment.
    QList<PrintableItem> printableItems(const WaybillRecord& waybill) const;

private:
    const std::optional<WaybillTemplate>& templateNamed(const QString& name) const;
    const QHash<QString, ItemPlacement>& placementsOf(const QString& templateName) const;
    const QList<CatalogueItem>& catalogue() const;

    const Database& m_db;
    mutable QHash<QString, std::optional<WaybillTemplate>> m_templates;
    mutable QHash<QString, QHash<QString, ItemPlacement>> m_placements;
    mutable std::optional<QList<CatalogueItem>> m_catalogue;
    mutable FontSizeChooser m_sizes;
};

} // namespace parvel
