#pragma once

#include <QObject>
#include <functional>

class QTableView;

namespace parvel {

// Reordering a grid's rows by hand: press on a row's number cell (column 0), release over
// another row, and the row moves there. The window says which rows may be taken and where they
// may land, and moves the row in its model (then selects it).
class RowDragReorder : public QObject
{
    Q_OBJECT

public:
    using RowTest = std::function<bool(int row)>;
    // Moves row `from` to `to`; false when nothing moved.
    using Move = std::function<bool(int from, int to)>;

    RowDragReorder(QTableView* grid, RowTest canTake, RowTest canLand, Move move);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    RowTest m_canTake;
    RowTest m_canLand;
    Move m_move;
    int m_from = -1;
};

} // namespace parvel
