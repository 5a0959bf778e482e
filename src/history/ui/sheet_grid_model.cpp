/*
 * Backs the import grid with one worksheet. setSheet() streams every row once, and note() records
 * which columns each row fills and which lost digits. Only the first page of texts is kept; page()
 * reads the sheet again for the others and keeps a few recently loaded ones. setRows() instead
 * keeps all rows as page 0, with no workbook. Counts come from the noted entries alone, while
 * data(), headers() and forEachDataRow() need the texts, and m_header separates header and title
 * rows from data rows.
 */
#include "history/ui/sheet_grid_model.h"

#include "spreadsheet/spreadsheet_error.h"

#include <QtDebug>

namespace parvel {
namespace {

// Stops reading a sheet once the rows wanted are in.
struct Enough
{
};

} // namespace

void SheetGridModel::clear()
{
    // Clearing m_book puts the model in the rows-kept-whole mode until setSheet() succeeds, so a
    // failed setSheet() leaves an empty model.
    m_book = nullptr;
    m_sheet = 0;
    m_entries.clear();
    m_lost.clear();
    m_pages.clear();
    m_recentPages.clear();
    m_header = 0;
    m_sheetColumns = 0;
}

void SheetGridModel::note(int index, const SheetRow& row)
{
    Entry entry;
    entry.number = row.number();
    QList<int> lost;
    for (const SheetCell& cell : row.cells()) {
        // Columns below 64 set a bit (column 3 sets the bit worth 8); wider ones are listed in
        // high, which Entry::has() checks the same way.
        if (cell.column < 64)
            entry.low |= quint64(1) << cell.column;
        else
            entry.high << cell.column;
        if (cell.lostDigits)
            lost << cell.column;
    }
    m_entries << entry;
    if (!lost.isEmpty())
        m_lost.insert(index, lost);
    m_sheetColumns = qMax(m_sheetColumns, row.width());
}

void SheetGridModel::setSheet(const Spreadsheet* book, int sheet)
{
    beginResetModel();
    clear();
    SheetRows first;
    try {
        // m_entries index i is the i-th row readRows() hands over, the same count page() uses
        // later; only the first kPageRows texts are kept.
        book->readRows(sheet, [&](SheetRow&& row) {
            note(int(m_entries.size()), row);
            if (first.size() < kPageRows)
                first << std::move(row);
        });
    } catch (...) {
        // Emptying the model and ending the reset before rethrowing keeps
        // beginResetModel()/endResetModel() paired and drops half-noted rows.
        clear();
        endResetModel();
        throw;
    }
    // The workbook is recorded only after a full read, so page() never reads again from a sheet
    // that failed.
    m_book = book;
    m_sheet = sheet;
    m_pages.insert(0, first);
    endResetModel();
}

void SheetGridModel::setRows(SheetRows rows)
{
    beginResetModel();
    clear();
    for (qsizetype r = 0; r < rows.size(); ++r)
        note(int(r), rows.at(r));
    // Kept whole: one page of all the rows.
    m_pages.insert(0, std::move(rows));
    endResetModel();
}

const SheetRows& SheetGridModel::page(int number) const
{
    static const SheetRows none;
    if (!m_book)
        return number == 0 ? *m_pages.find(0) : none;
    if (!m_pages.contains(number)) {
        SheetRows rows;
        // Page 2 collects indices 2000 to 2999; throwing Enough when index reaches 3000 stops
        // readRows() before the rest of the sheet.
        const int first = number * kPageRows;
        int index = 0;
        try {
            m_book->readRows(m_sheet, [&](SheetRow&& row) {
                if (index >= first)
                    rows << std::move(row);
                if (++index >= first + kPageRows)
                    throw Enough();
            });
        } catch (const Enough&) {
        } catch (const SpreadsheetError& error) {
            qWarning().noquote() << "excel import: the sheet could not be read again:" << error.message();
            // An empty page becomes an empty row in row(); nothing is cached, so the next call
            // tries again.
            return none;
        }
        // The first page stays; of the others the most recently used few.
        m_recentPages.removeAll(number);
        m_recentPages.prepend(number);
        while (m_recentPages.size() > kPagesKept)
            m_pages.remove(m_recentPages.takeLast());
        m_pages.insert(number, std::move(rows));
    }
    return *m_pages.find(number);
}

SheetRow SheetGridModel::row(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return {};
    if (!m_book)
        return m_pages.value(0).value(index);
    // Index 2500 reads page 2 at offset 500.
    return page(index / kPageRows).value(index % kPageRows);
}

SheetRows SheetGridModel::firstRows(int count) const
{
    SheetRows rows;
    for (int r = 0; r < count && r < m_entries.size(); ++r)
        rows << row(r);
    return rows;
}

void SheetGridModel::setHeaderRow(int index)
{
    beginResetModel();
    // Clamped to a noted row: with 10 rows, 15 becomes 9; with none, 0.
    m_header = qBound(0, index, qMax(0, int(m_entries.size()) - 1));
    endResetModel();
}

QStringList SheetGridModel::headers() const
{
    QStringList headers = row(m_header).texts();
    while (headers.size() < m_sheetColumns)
        headers.append(QString());
    return headers;
}

int SheetGridModel::waybillCount(const ImportMapping& mapping) const
{
    const QList<int> columns = mappedColumns(mapping);
    int count = 0;
    for (qsizetype r = m_header + 1; r < m_entries.size(); ++r) {
        const Entry& entry = m_entries.at(r);
        count += std::any_of(columns.begin(), columns.end(), [&](int column) { return entry.has(column); });
    }
    return count;
}

QList<int> SheetGridModel::rowsWithLostDigits(const ImportMapping& mapping, int limit) const
{
    const QList<int> columns = mappedColumns(mapping);
    QList<int> rows;
    for (auto it = m_lost.begin(); it != m_lost.end(); ++it)
        if (it.key() > m_header &&
            std::any_of(it.value().begin(), it.value().end(), [&](int c) { return columns.contains(c); }))
            rows << m_entries.at(it.key()).number + 1;
    // QHash order is arbitrary, so the row numbers are sorted before the first `limit` are kept.
    std::sort(rows.begin(), rows.end());
    return rows.mid(0, limit);
}

void SheetGridModel::forEachDataRow(const std::function<void(const SheetRow&)>& sink) const
{
    if (!m_book) {
        const SheetRows& rows = *m_pages.find(0);
        for (qsizetype r = m_header + 1; r < rows.size(); ++r)
            sink(rows.at(r));
        return;
    }
    int index = 0;
    // With the header at 2, indices 0 to 2 are skipped and the sink sees index 3 onwards; a
    // SpreadsheetError reaches the caller.
    m_book->readRows(m_sheet, [&](SheetRow&& row) {
        if (index++ > m_header)
            sink(row);
    });
}

int SheetGridModel::rowCount(const QModelIndex& parent) const
{
    // 10 noted rows with the header at 2 give 7 grid rows; never fewer than 0.
    return parent.isValid() ? 0 : qMax(0, int(m_entries.size()) - m_header - 1);
}

int SheetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_entries.isEmpty() ? 0 : m_sheetColumns + 1;
}

QVariant SheetGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() == 0)
        return {};
    // Grid row r is noted row m_header + r + 1, and grid column c shows cell c - 1, which keeps
    // column 0 blank.
    return row(m_header + index.row() + 1).value(index.column() - 1);
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return QString();
    return QStringLiteral("A%1·%2").arg(section).arg(row(m_header).value(section - 1));
}

} // namespace parvel
