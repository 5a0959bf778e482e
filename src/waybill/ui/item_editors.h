#pragma once

#include "waybill/item_catalogue.h"
#include "waybill/item_placement.h"
#include "waybill/waybill_editor_values.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QWidget;

namespace parvel {

class ItemComboBox;

// The editors of the entry window, one per catalogue item and of its kind (a memo box, a
// drop-down box, a date box or a tick box), children of the form panel. They start pale green,
// flat, empty and hidden; placing them on a template shows, sizes, styles and orders the placed
// ones. Every editor knows its item index as a three-digit objectName-like property "item".
class ItemEditors : public QObject
{
    Q_OBJECT

public:
    // The background of every editor (Delphi colour 12639424).
    static const int kEditorColour = 12639424;

    ItemEditors(const QList<CatalogueItem>& catalogue, QWidget* panel);

    int count() const { return int(m_editors.size()); }
    QWidget* editor(int item) const { return m_editors.value(item); }
    // The item an editor (or a part of it, such as a drop-down's edit line) belongs to; -1 else.
    int itemOf(const QObject* widget) const;
    QString name(int item) const { return m_catalogue.value(item).name; }
    ItemKind kind(int item) const { return m_catalogue.value(item).kind; }
    ItemComboBox* comboBox(int item) const;

    bool isPlaced(int item) const { return m_placed.contains(item); }
    QSet<int> placedItems() const { return m_placed; }

    QString text(int item) const;
    void setText(int item, const QString& text);
    QDate date(int item) const;
    void setDate(int item, const QDate& date);
    bool ticked(int item) const;
    void setTicked(int item, bool on);
    // Text, date or tick by the editor's kind.
    QVariant value(int item) const;
    void setValue(int item, const QVariant& value);
    // Replaces a drop-down's list; the text typed stays.
    void setList(int item, const QStringList& entries);
    QStringList list(int item) const;

    // Empties every text and drop-down box, sets every date box to today, unticks every tick box.
    void clearValues();
    // Places the items that have a shown row among `rows` (keyed by item name) with that row's
    // font, box and ComTag, and hides the others. Returns the placed editors in tab order.
    QList<QWidget*> place(const QHash<QString, ItemPlacement>& rows);
    // The placed editors in tab order (ComTag mod 1000, then item index).
    QList<QWidget*> tabOrder() const;
    ComTag tag(int item) const { return m_tags.value(item); }
    ComFont font(int item) const { return m_fonts.value(item); }

    // The state of every editor, or of the placed ones only, in item order.
    QList<EditorValue> values() const;
    QList<EditorValue> placedValues() const;

signals:
    // Any change of an editor's value, by the user or the program.
    void changed(int item);
    // A chooser's arrow was pressed.
    void pickerRequested(int item);

private:
    QWidget* create(int item, QWidget* panel);
    void applyPlacement(int item, const ItemPlacement& placement);
    EditorValue valueOf(int item) const;

    QList<CatalogueItem> m_catalogue;
    QVector<QWidget*> m_editors;
    QSet<int> m_placed;
    QHash<int, ComTag> m_tags;
    QHash<int, ComFont> m_fonts;
};

} // namespace parvel
