#pragma once

#include "waybill/item_placement.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace parvel {

class Database;

// One stored ReportSub row with its item name, as the template file and the designer carry it.
struct NamedPlacement
{
    QString itemName;
    ItemPlacement placement;
    // The two picker-icon rows hold only a box: their ComFont is stored empty.
    bool pickerIcon = false;

    bool operator==(const NamedPlacement&) const = default;
};

// Reads and writes the placements of items on templates (ReportSub), joined to the template by
// its name. Statements throw SqlError; writes run in the caller's transaction when it has one.
class PlacementStore
{
public:
    // The two picker-icon rows. The row named "点击收件人" holds the icon that opens the sender
    // picker and "点击寄件人" the one that opens the recipient picker: stored data keeps that
    // crossed pairing, so every reader must too.
    static const QString kSenderPickerIconRow;
    static const QString kRecipientPickerIconRow;

    explicit PlacementStore(const Database& db) : m_db(db) {}

    // The item's placement on the template, or the placement defaults when it has no row.
    ItemPlacement readItemPlacement(const QString& templateName, const QString& itemName) const;
    // Every row of the template, keyed by item name (picker-icon rows included).
    QHash<QString, ItemPlacement> readPlacements(const QString& templateName) const;
    // The rows of the template in item-name order, with the picker-icon rows marked.
    QList<NamedPlacement> readNamedPlacements(const QString& templateName) const;
    // The box of a picker-icon row; nullopt when the template has none (the icon keeps its place
    // from the window design).
    std::optional<QRect> readPickerIcon(const QString& templateName, const QString& rowName) const;

    // Inserts or replaces the row of the item on the template.
    void writePlacement(const QString& templateName, const QString& itemName,
                        const ItemPlacement& placement) const;
    void writePickerIcon(const QString& templateName, const QString& rowName, const QRect& box) const;
    void write(const QString& templateName, const NamedPlacement& row) const;
    // Removes every row stored under the name.
    void removeAll(const QString& templateName) const;

private:
    const Database& m_db;
};

} // namespace parvel
