#pragma once

#include "shell/ui/row_band_delegate.h"

#include <QStringList>

namespace parvel {

// A grid cell edited with a drop-down list of fixed entries; the cell keeps the entry's text.
// Painted like every other cell of the grid.
class ChoiceDelegate : public RowBandDelegate
{
    Q_OBJECT

public:
    ChoiceDelegate(const QStringList& choices, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList m_choices;
};

} // namespace parvel
