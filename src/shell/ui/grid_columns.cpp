/*
 * Maps between a grid's columns and the widths a LayoutRow keeps, treating a width below 1 as a
 * hidden column. Column 0 is never restored or stored.
 */
#include "shell/ui/grid_columns.h"

#include "shell/layout_row.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace parvel {

int columnWidth(const QTableView* grid, int column)
{
    // A hidden column reads 0, which setColumnWidth turns back into hidden.
    return grid->isColumnHidden(column) ? 0 : grid->columnWidth(column);
}

void setColumnWidth(QTableView* grid, int column, int width)
{
    if (width < 1) {
        grid->setColumnHidden(column, true);
        return;
    }
    grid->setColumnHidden(column, false);
    grid->setColumnWidth(column, width);
}

void restoreColumnWidths(QTableView* grid, const LayoutRow& row, const QVector<int>& designWidths)
{
    if (!grid->model())
        return;
    const int count = grid->model()->columnCount();
    QVector<int> design = designWidths;
    // Columns without a design width fall back to the grid's current width, so design always has
    // one entry per column.
    for (int i = design.size(); i < count; ++i)
        design << grid->columnWidth(i);
    const QVector<int> widths = row.columnWidths(count, design);
    // Starts at 1: column 0 keeps the width the grid gives it.
    for (int i = 1; i < count; ++i)
        setColumnWidth(grid, i, widths.at(i));
}

void storeColumnWidths(const QTableView* grid, LayoutRow& row)
{
    if (!grid->model())
        return;
    QVector<int> widths(grid->model()->columnCount());
    // widths[0] stays 0, since column 0 is not stored.
    for (int i = 1; i < widths.size(); ++i)
        widths[i] = columnWidth(grid, i);
    row.setColumnWidths(widths);
}

} // namespace parvel
