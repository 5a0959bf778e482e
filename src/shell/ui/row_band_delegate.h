#pragma once

#include <QSet>
#include <QStyledItemDelegate>

class QTableView;

namespace parvel {

// How every grid of the program paints its rows: every other row (the first, the third ...) in
// the band colour, where the model itself gives no background. In check-box columns a selected
// cell takes the highlight-text colour with black text, so its tick stays visible.
class RowBandDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RowBandDelegate(QObject* parent, const QSet<int>& checkColumns = {});

    // The band of a row: the band colour for rows 0, 2, 4 ..., no brush for the others.
    static QBrush rowBand(int row);
    // The background or text colour of a row in a grid that marks its current row with the
    // highlight colours (the other rows banded, black text); invalid for other roles.
    static QVariant markedRowBrush(int role, int row, int currentRow);

    // A tick that cannot be clicked (a read-only list) is drawn in the middle of its cell.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QSet<int> m_checkColumns;
};

// The look of every list grid: no row header, rows 22 pixels high, whole rows selected one at a
// time, cells not edited in place, header sections not highlighted, rows painted by
// RowBandDelegate.
void setUpListGrid(QTableView* grid, const QSet<int>& checkColumns = {});

} // namespace parvel
