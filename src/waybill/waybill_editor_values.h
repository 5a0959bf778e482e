#pragma once

#include "waybill/com_font.h"
#include "waybill/com_tag.h"
#include "waybill/item_catalogue.h"

#include <QDate>
#include <QList>
#include <QRect>
#include <QString>

namespace parvel {

// The state of one editor of the entry window as printing needs it.
struct EditorValue
{
    int index = 0;
    QString name;
    ItemKind kind = ItemKind::Edit;
    // Text box and drop-down box.
    QString text;
    // Date box.
    QDate date;
    // Tick box.
    bool ticked = false;
    // The editor's current font (with its alignment), box and ComTag.
    ComFont font;
    QRect box;
    ComTag tag;
};

// What the waybill entry window offers for printing the waybill being edited: the editors of
// the items placed on its template, in item-index order.
class WaybillEditorValues
{
public:
    virtual ~WaybillEditorValues() = default;
    virtual QString templateName() const = 0;
    virtual QList<EditorValue> placedEditors() const = 0;
};

} // namespace parvel
