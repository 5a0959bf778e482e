#pragma once

#include "history/import_fields.h"
#include "spreadsheet/spreadsheet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <functional>

namespace parvel {

// A worksheet shown in the import grid: the header row (the first row that holds a cell unless
// another is chosen; "A" + n + "·" + its text for sheet column n) and the rows below it as the
// data (rows above the header, a title, are not shown), and grid column 0 is an empty narrow
// column so that sheet column n is grid column n.
//
// A sheet of a workbook is read once on setSheet() to note which columns each row fills; its
// texts are kept a page of rows at a time and read again from the workbook when the view scrolls
// to a page no longer kept, so memory follows a few pages, not the file.
class SheetGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kPageRows = 1000;
    static constexpr int kPagesKept = 6;

    explicit SheetGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // `book` stays open while the model shows it. Throws SpreadsheetError.
    void setSheet(const Spreadsheet* book, int sheet);
    // Rows already read, kept whole.
    void setRows(SheetRows rows);

    // The rows that hold a cell, header and title rows included.
    int sheetRowCount() const { return int(m_entries.size()); }
    // Row `index` of those (an empty row when the workbook cannot be read again).
    SheetRow row(int index) const;
    // The first rows, for choosing the header.
    SheetRows firstRows(int count) const;

    // The header's place among the rows.
    void setHeaderRow(int index);
    int headerRow() const { return m_header; }
    // The header row, as wide as the widest row.
    QStringList headers() const;
    int sheetColumnCount() const { return m_sheetColumns; }

    // How many rows below the header hold a text in a mapped column (the waybills an import makes).
    int waybillCount(const ImportMapping& mapping) const;
    // The sheet rows (1-based) below the header whose mapped cells lost digits; at most `limit`.
    QList<int> rowsWithLostDigits(const ImportMapping& mapping, int limit) const;
    // Hands the rows below the header to `sink` one at a time, read again from the workbook.
    // Throws SpreadsheetError.
    void forEachDataRow(const std::function<void(const SheetRow&)>& sink) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Which columns a row fills: the first 64 in a mask, the others listed.
    struct Entry
    {
        int number = 0;
        quint64 low = 0;
        QList<int> high;
        bool has(int column) const { return column < 64 ? (low >> column) & 1U : high.contains(column); }
    };

    void clear();
    void note(int index, const SheetRow& row);
    const SheetRows& page(int number) const;

    const Spreadsheet* m_book = nullptr;
    int m_sheet = 0;
    QList<Entry> m_entries;
    QHash<int, QList<int>> m_lost; // row index -> columns whose numbers lost digits
    mutable QHash<int, SheetRows> m_pages;
    mutable QList<int> m_recentPages;
    int m_header = 0;
    int m_sheetColumns = 0;
};

} // namespace parvel
