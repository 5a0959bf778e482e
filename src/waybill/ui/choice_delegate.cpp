/*
 * Edits a grid cell with a combo box of the fixed choices given at construction. createEditor
 * fills the box, setEditorData selects the entry matching the cell's edit text, and setModelData
 * writes the box's current text back.
 */
#include "waybill/ui/choice_delegate.h"

#include <QComboBox>

namespace parvel {

ChoiceDelegate::ChoiceDelegate(const QStringList& choices, QObject* parent)
    : RowBandDelegate(parent), m_choices(choices)
{
}

QWidget* ChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("ChoiceEditor"));
    box->addItems(m_choices);
    // The choice is taken as soon as it is picked, not only when the cell is left.
    connect(box, &QComboBox::activated, this,
            [this, box] { emit const_cast<ChoiceDelegate*>(this)->commitData(box); });
    return box;
}

void ChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    // When the cell's text is not among the choices, findText gives -1 and the first entry is
    // shown; leaving the editor then stores that entry.
    const int at = box->findText(index.data(Qt::EditRole).toString());
    box->setCurrentIndex(qMax(0, at));
}

void ChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
}

} // namespace parvel
