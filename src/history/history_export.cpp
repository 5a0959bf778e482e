/*
 * Writes the listing to an xlsx sheet page by page: each page starts after the key of the previous
 * page's last row, and a page shorter than kPageRows ends the loop. Rows are numbered as they are
 * written, between the header row and an empty footer row, and commit() finishes the file.
 */
#include "history/history_export.h"

#include "history/history_columns.h"
#include "spreadsheet/xlsx_writer.h"

namespace parvel {

HistoryExport::HistoryExport(const HistoryListing& listing, QList<Column> columns)
    : m_listing(listing), m_columns(std::move(columns))
{
}

QStringList HistoryExport::headerRow() const
{
    QStringList cells;
    for (const Column& column : m_columns)
        cells << HistoryColumns::header(column.column);
    return cells;
}

QStringList HistoryExport::dataRow(const HistoryRow& row, int number) const
{
    QStringList cells;
    for (const Column& column : m_columns)
        cells << (column.column == HistoryColumns::kRowNumber ? QString::number(number)
                                                              : row.cells.value(column.column));
    return cells;
}

bool HistoryExport::write(const QString& path, const Progress& progress, QString* error) const
{
    XlsxWriter writer;
    if (!writer.open(path, QStringLiteral("Sheet1"), error))
        return false;
    for (int i = 0; i < m_columns.size(); ++i)
        writer.setColumnWidth(i, m_columns.at(i).width);
    writer.writeRow(headerRow());
    const int total = m_listing.count();
    int written = 0;
    PageSeek seek{PageSeek::From::Start, {}, 0, kPageRows};
    for (;;) {
        const QList<HistoryRow> rows = m_listing.rows(seek);
        for (const HistoryRow& row : rows)
            writer.writeRow(dataRow(row, ++written));
        if (progress)
            progress(written, qMax(total, written));
        // A last page of exactly kPageRows rows needs one more query, which comes back empty.
        if (rows.size() < kPageRows)
            break;
        seek = {PageSeek::From::After, HistoryListing::keyOf(rows.constLast()), 0, kPageRows};
    }
    // The footer row of the grid.
    writer.writeRow(QStringList(m_columns.size(), QString()));
    return writer.commit(error);
}

} // namespace parvel
