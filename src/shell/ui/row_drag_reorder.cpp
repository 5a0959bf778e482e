/*
 * Turns a mouse press and release on a grid's viewport into a row move. eventFilter records the
 * pressed row at press time if the window's canTake test allows it. At release it consults canLand
 * and then calls the window's move function. The filter object is a child of the grid, so it lives
 * exactly as long as the grid.
 */
#include "shell/ui/row_drag_reorder.h"

#include <QMouseEvent>
#include <QTableView>

namespace parvel {

RowDragReorder::RowDragReorder(QTableView* grid, RowTest canTake, RowTest canLand, Move move)
    : QObject(grid), m_grid(grid), m_canTake(std::move(canTake)), m_canLand(std::move(canLand)),
      m_move(std::move(move))
{
    grid->viewport()->installEventFilter(this);
}

bool RowDragReorder::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_grid->viewport() ||
        (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
    if (event->type() == QEvent::MouseButtonPress) {
        // Only a left-button press on a valid column-0 cell starts a drag; any other press resets
        // the pending row to -1.
        m_from = mouse->button() == Qt::LeftButton && index.isValid() && index.column() == 0 &&
                         m_canTake(index.row())
                     ? index.row()
                     : -1;
        // Presses are never consumed, so selection still works as usual.
        return false;
    }
    const int from = m_from;
    // The pending row is cleared before the tests, so one press moves at most once: pressing row 2
    // and releasing on row 5 calls move(2, 5).
    m_from = -1;
    if (from < 0 || !index.isValid() || index.row() == from || !m_canLand(index.row()))
        return false;
    // The release is swallowed only when the move reports success.
    return m_move(from, index.row());
}

} // namespace parvel
