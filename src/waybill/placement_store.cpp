/*
 * Maps ReportSub rows to ItemPlacement values and back, keyed by template name and item name.
 * Every read selects kColumns and hands each row to placementFrom. Every write goes through write,
 * which runs one dialect-specific upsert on the (FullName, ItemName) pair, so writing the same
 * item twice replaces its row. The two picker-icon rows share the table with ordinary items and
 * are told apart only by their item names.
 */
#include "waybill/placement_store.h"

#include "db/database.h"
#include "db/sql_values.h"

#include <QSqlQuery>

namespace parvel {
namespace {

// The order of this list fixes the column positions. placementFrom reads indexes 1 to 7, and the
// list readers take the item name from index 0, so reordering it breaks every reader.
const QString kColumns = QStringLiteral("ItemName,ComLeft,ComTop,ComWidth,ComHeight,ComFont,ComTag,Show");

// One row selected with kColumns.
ItemPlacement placementFrom(const QSqlQuery& q)
{
    // Starts from the defaults and overwrites box, font, tag and shown. The item name at index 0
    // is left to the caller.
    ItemPlacement placement;
    placement.box = QRect(q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(), q.value(4).toInt());
    placement.font = ComFont::parse(q.value(5).toString());
    placement.tag = ComTag::fromNumber(q.value(6).toInt());
    placement.shown = readBool(q.value(7));
    return placement;
}

bool isPickerIconRow(const QString& itemName)
{
    return itemName == PlacementStore::kSenderPickerIconRow ||
           itemName == PlacementStore::kRecipientPickerIconRow;
}

} // namespace

const QString PlacementStore::kSenderPickerIconRow = QStringLiteral("点击收件人");
const QString PlacementStore::kRecipientPickerIconRow = QStringLiteral("点击寄件人");

ItemPlacement PlacementStore::readItemPlacement(const QString& templateName, const QString& itemName) const
{
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT %1 FROM ReportSub WHERE FullName=? AND ItemName=?").arg(kColumns),
                   {templateName, itemName});
    // Only the first matching row is used. No row gives the defaults instead of an empty result.
    return q.next() ? placementFrom(q) : ItemPlacement::defaults();
}

QHash<QString, ItemPlacement> PlacementStore::readPlacements(const QString& templateName) const
{
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT %1 FROM ReportSub WHERE FullName=?").arg(kColumns), {templateName});
    QHash<QString, ItemPlacement> placements;
    // If two rows share an item name, insert keeps the later one.
    while (q.next())
        placements.insert(q.value(0).toString(), placementFrom(q));
    return placements;
}

QList<NamedPlacement> PlacementStore::readNamedPlacements(const QString& templateName) const
{
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT %1 FROM ReportSub WHERE FullName=? ORDER BY ItemName").arg(kColumns),
        {templateName});
    QList<NamedPlacement> rows;
    while (q.next()) {
        const QString itemName = q.value(0).toString();
        // Whether a row is a picker icon is decided by its item name alone.
        rows << NamedPlacement{itemName, placementFrom(q), isPickerIconRow(itemName)};
    }
    return rows;
}

std::optional<QRect> PlacementStore::readPickerIcon(const QString& templateName, const QString& rowName) const
{
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT %1 FROM ReportSub WHERE FullName=? AND ItemName=?").arg(kColumns),
                   {templateName, rowName});
    if (!q.next())
        return std::nullopt;
    // Only the box matters for an icon, so font, tag and shown of its row are dropped.
    return placementFrom(q).box;
}

void PlacementStore::write(const QString& templateName, const NamedPlacement& row) const
{
    static const QStringList columns{
        QStringLiteral("FullName"), QStringLiteral("ItemName"), QStringLiteral("ComLeft"),
        QStringLiteral("ComTop"),   QStringLiteral("ComWidth"), QStringLiteral("ComHeight"),
        QStringLiteral("ComFont"),  QStringLiteral("ComTag"),   QStringLiteral("Show")};
    const ItemPlacement& p = row.placement;
    // Values follow the order of `columns`, and FullName with ItemName form the conflict key of
    // the upsert. Picker-icon rows store an empty ComFont text in place of the font.
    m_db.exec(m_db.dialect().upsert(QStringLiteral("ReportSub"), columns,
                                    {QStringLiteral("FullName"), QStringLiteral("ItemName")}),
              {templateName, row.itemName, p.box.left(), p.box.top(), p.box.width(), p.box.height(),
               row.pickerIcon ? QString() : p.font.text(), p.tag.toNumber(), p.shown});
}

void PlacementStore::writePlacement(const QString& templateName, const QString& itemName,
                                    const ItemPlacement& placement) const
{
    write(templateName, NamedPlacement{itemName, placement, false});
}

void PlacementStore::writePickerIcon(const QString& templateName, const QString& rowName,
                                     const QRect& box) const
{
    // A default placement gives the icon row the default tag, with shown set to true. Its font
    // never reaches the table because the row is marked as a picker icon.
    ItemPlacement placement;
    placement.box = box;
    placement.shown = true;
    write(templateName, NamedPlacement{rowName, placement, true});
}

void PlacementStore::removeAll(const QString& templateName) const
{
    // This also deletes the two picker-icon rows, since they are stored under the same FullName.
    m_db.exec(QStringLiteral("DELETE FROM ReportSub WHERE FullName=?"), {templateName});
}

} // namespace parvel
