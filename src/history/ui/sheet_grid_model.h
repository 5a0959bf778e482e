#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QAbstractTableModel>

namespace parvel {

// A worksheet shown in the import grid: the header row (the first row that holds a cell unless
// another is chosen; "A" + n + "·" + its text for sheet column n) and the rows below it as the
// data (rows above the header, a title, are not shown), and grid column 0 is an empty narrow
// column so that sheet column n is grid column n. Rows without cells are not shown. Cells are read from the
// rows only when the view asks.
class SheetGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SheetGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setRows(SheetRows rows);
    const SheetRows& rows() const { return m_rows; }
    // The header's place among rows().
    void setHeaderRow(int index);
    int headerRow() const { return m_header; }
    // The header and the data rows below it, as the import takes them.
    SheetRows importRows() const { return m_rows.mid(m_header); }
    // The header row, as wide as the widest row.
    QStringList headers() const;
    int sheetColumnCount() const { return m_sheetColumns; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SheetRows m_rows;
    int m_header = 0;
    int m_sheetColumns = 0;
};

} // namespace parvel
