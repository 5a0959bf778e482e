#pragma once

#include <QObject>

class QTableView;
class QPoint;

namespace parvel {

// Keeps the first columns of a grid in view while it scrolls sideways (the row number, and the
// name where a window lists one): a second view over the same model and selection lies over
// the grid's left edge and shows only those columns. It follows the grid's vertical scrolling,
// column widths and hidden columns; mouse presses, drags and wheel turns on it go to the grid,
// so clicking, dragging a row by its number and the column menu work as on the grid itself.
class FrozenColumns : public QObject
{
    Q_OBJECT

public:
    FrozenColumns(QTableView* grid, int count);

    QTableView* frozenView() const { return m_frozen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void syncColumns();
    void placeOverGrid();
    bool forwardMouse(QWidget* target, const QPoint& shift, QEvent* event);
    int frozenWidth() const;
    int headerHeight() const;

    QTableView* m_grid;
    QTableView* m_frozen;
    int m_count;
};

} // namespace parvel
