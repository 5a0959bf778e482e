/*
 * Test helpers that read and set a QTableView's cells by calling its model directly, so no
 * delegate or editor takes part. Each one finds its cell through cellIndex on the grid's current
 * model, so row and column are model coordinates, not visual ones.
 */
#pragma once

#include <QAbstractItemModel>
#include <QTableView>

// Reading and changing the cells of a grid through its model, as a click or a typed text would.
namespace parvel::test {

inline QModelIndex cellIndex(const QTableView* grid, int row, int column)
{
    return grid->model()->index(row, column);
}

inline QString cellText(const QTableView* grid, int row, int column)
{
    return cellIndex(grid, row, column).data().toString();
}

inline Qt::CheckState cellCheck(const QTableView* grid, int row, int column)
{
    // A cell without a check state reads as Qt::Unchecked here, since the invalid value converts
    // to 0; use cellHasCheckBox to tell them apart.
    return Qt::CheckState(cellIndex(grid, row, column).data(Qt::CheckStateRole).toInt());
}

inline bool cellHasCheckBox(const QTableView* grid, int row, int column)
{
    return cellIndex(grid, row, column).data(Qt::CheckStateRole).isValid();
}

inline Qt::ItemFlags cellFlags(const QTableView* grid, int row, int column)
{
    return grid->model()->flags(cellIndex(grid, row, column));
}

inline bool setCellCheck(QTableView* grid, int row, int column, Qt::CheckState state)
{
    return grid->model()->setData(cellIndex(grid, row, column), state, Qt::CheckStateRole);
}

inline bool setCellText(QTableView* grid, int row, int column, const QString& text)
{
    // The model's setData decides whether the text is taken; false means it refused.
    return grid->model()->setData(cellIndex(grid, row, column), text, Qt::EditRole);
}

inline QString headerText(const QTableView* grid, int column)
{
    // Reads the DisplayRole of the horizontal header.
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

inline int rowCount(const QTableView* grid)
{
    // Counts only the rows under the root index.
    return grid->model()->rowCount();
}

inline void setCurrentCell(QTableView* grid, int row, int column)
{
    // Goes through the view, so its selection model may also change the selection.
    grid->setCurrentIndex(cellIndex(grid, row, column));
}

} // namespace parvel::test
