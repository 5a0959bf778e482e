/*
 * Binds each of the 104 item indexes to an editor kind and an ExpressList column through one table
 * of runs. kindOf, columnOf, indexOfColumn and savedColumns all read that table. loadItemCatalogue
 * takes the display names and kinds from ReportItem and falls back on the bound kind when a stored
 * kind is unreadable.
 */
#include "waybill/item_catalogue.h"

#include "db/database.h"

#include <QStringList>
#include <array>

namespace parvel {
namespace {

// A run of consecutive catalogue items of one kind saved in consecutive numbered columns.
struct ItemRun
{
    int firstIndex;
    int lastIndex;
    ItemKind kind;
    const char* prefix;
    int firstNumber;
};

// The runs cover 0 to 103 end to end with no gaps. An item's column number is firstNumber plus its
// offset in the run, e.g. item 45 gives QT4 + 5 = QT9. Items 0 and 1 both give ZY1, and 19 and 20
// both give DW1.
constexpr std::array kRuns{
    ItemRun{0, 0, ItemKind::ComboBox, "ZY", 1},    ItemRun{1, 1, ItemKind::Edit, "ZY", 1},
    ItemRun{2, 7, ItemKind::ComboBox, "ZY", 2},    ItemRun{8, 17, ItemKind::Edit, "ZY", 8},
    ItemRun{18, 18, ItemKind::ComboBox, "ZY", 18}, ItemRun{19, 19, ItemKind::ComboBox, "DW", 1},
    ItemRun{20, 20, ItemKind::Edit, "DW", 1},      ItemRun{21, 26, ItemKind::ComboBox, "DW", 2},
    ItemRun{27, 36, ItemKind::Edit, "DW", 8},      ItemRun{37, 39, ItemKind::ComboBox, "QT", 1},
    ItemRun{40, 57, ItemKind::Edit, "QT", 4},      ItemRun{58, 58, ItemKind::DateTimePicker, "QY", 1},
    ItemRun{59, 73, ItemKind::Edit, "QY", 2},      ItemRun{74, 83, ItemKind::Edit, "ZDY", 1},
    ItemRun{84, 103, ItemKind::CheckBox, "GX", 1},
};

const ItemRun* runOf(int index)
{
    // Linear search; the first run containing the index wins.
    for (const ItemRun& run : kRuns)
        if (index >= run.firstIndex && index <= run.lastIndex)
            return &run;
    return nullptr;
}

} // namespace

QString itemKindText(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Edit:
        return QStringLiteral("Edit");
    case ItemKind::ComboBox:
        return QStringLiteral("ComboBox");
    case ItemKind::DateTimePicker:
        return QStringLiteral("DateTimePicker");
    case ItemKind::CheckBox:
        return QStringLiteral("CheckBox");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

std::optional<ItemKind> itemKindFromText(const QString& text)
{
    // The text is trimmed but compared case-sensitively, so "edit" gives nullopt.
    for (ItemKind kind : {ItemKind::Edit, ItemKind::ComboBox, ItemKind::DateTimePicker, ItemKind::CheckBox})
        if (text.trimmed() == itemKindText(kind))
            return kind;
    return std::nullopt;
}

ItemKind ItemCatalogue::kindOf(int index)
{
    const ItemRun* run = runOf(index);
    return run ? run->kind : ItemKind::Edit;
}

QString ItemCatalogue::columnOf(int index)
{
    const ItemRun* run = runOf(index);
    if (!run)
        return {};
    // Item 84 is the first of the GX run, so it gives GX1; item 103 gives GX20.
    return QString::fromLatin1(run->prefix) + QString::number(run->firstNumber + index - run->firstIndex);
}

int ItemCatalogue::indexOfColumn(const QString& column)
{
    // The comparison ignores case, so "zy1" finds item 1. The loop keeps going so the later of two
    // items sharing a column overwrites the earlier.
    int found = -1;
    // The later of two items sharing a column is the name box.
    for (int index = 0; index < kItemCount; ++index)
        if (columnOf(index).compare(column, Qt::CaseInsensitive) == 0)
            found = index;
    return found;
}

QStringList ItemCatalogue::savedColumns()
{
    QStringList columns;
    for (int index = 0; index < kItemCount; ++index) {
        const QString column = columnOf(index);
        // Shared columns are listed once, at the first item's place, giving 102 columns from 104
        // items.
        if (!columns.contains(column))
            columns << column;
    }
    return columns;
}

QList<CatalogueItem> loadItemCatalogue(const Database& db)
{
    QSqlQuery q =
        db.query(QStringLiteral("SELECT ItemName,ItemLX FROM ReportItem WHERE ItemName<>'' ORDER BY PaLi"));
    QList<CatalogueItem> items;
    while (q.next()) {
        // The index is the number of rows read so far, that is, the row's place in PaLi order
        // among rows with a non-empty name.
        const int index = int(items.size());
        const QString name = q.value(0).toString();
        items << CatalogueItem{
            name, itemKindFromText(q.value(1).toString()).value_or(ItemCatalogue::kindOf(index))};
    }
    return items;
}

} // namespace parvel
