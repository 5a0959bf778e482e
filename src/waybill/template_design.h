#pragma once

#include "report/design_item.h"
#include "waybill/item_placement.h"

#include <QList>
#include <QString>

namespace parvel {

class Database;

// The layout of one template as the layout designer edits it: one design box per catalogue
// item in index order (visible = ticked, i.e. placed on the template) and the two picker icons.
// Loading reads the catalogue and the template's placements; saving writes them back in one
// transaction.
class TemplateDesign
{
public:
    // The picker icons' item names are their placement rows; they cannot be taken off the form.
    static const QString kSenderIcon;    // row "点击收件人"
    static const QString kRecipientIcon; // row "点击寄件人"
    // Where an icon without a row sits.
    static const QRect kSenderIconDefault;
    static const QRect kRecipientIconDefault;
    // The log row's bill name: the designer's caption.
    static const QString kCaption;
    static inline const QString kSaved = QStringLiteral("保存成功");
    static inline const QString kNotSaved = QStringLiteral("保存不成功");

    // The design box of a catalogue item placed as given (an item without a row gets
    // ItemPlacement::defaults(): 200, 200, 120 × 20, 宋体 11, hidden).
    static DesignItem boxFor(const QString& itemName, const ItemPlacement& placement);
    static ItemPlacement placementOf(const DesignItem& box);
    static bool isIcon(const DesignItem& item);

    // Catalogue boxes in index order, then the two icons. Statements throw SqlError.
    static QList<DesignItem> load(const Database& main, const QString& templateName);

    // Writes the layout: every placement row of the template hidden, the two icon rows, a row for
    // every catalogue box (shown = ticked), and the log row (head "基本", bill "快递单设计调整",
    // Val1 = the template), all in one transaction. False when anything failed (nothing stored).
    static bool save(const Database& main, const QString& templateName, const QList<DesignItem>& items,
                     const QString& userCode);
};

} // namespace parvel
