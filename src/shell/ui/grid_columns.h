#pragma once

#include <QVector>

class QTableView;

namespace parvel {

class LayoutRow;

// Column widths of a grid as the layout row keeps them: columns 1 … n-1 (column 0 holds the
// row number); a width below 1 is a hidden column.
int columnWidth(const QTableView* grid, int column);
void setColumnWidth(QTableView* grid, int column, int width);
void restoreColumnWidths(QTableView* grid, const LayoutRow& row, const QVector<int>& designWidths = {});
void storeColumnWidths(const QTableView* grid, LayoutRow& row);

} // namespace parvel
