#pragma once

#include <QSet>
#include <QStyledItemDelegate>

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

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QSet<int> m_checkColumns;
};

} // namespace parvel
