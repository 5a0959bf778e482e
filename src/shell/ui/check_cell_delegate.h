#pragma once

#include <QSet>
#include <QStyledItemDelegate>

namespace parvel {

// Paints a list grid's selection: in the check-box columns the selected cell takes the
// highlight-text colour with black text, so the tick stays visible; elsewhere the normal
// selection colours apply.
class CheckCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    CheckCellDelegate(const QSet<int>& checkColumns, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QSet<int> m_checkColumns;
};

} // namespace parvel
