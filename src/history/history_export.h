#pragma once

#include "history/history_listing.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace parvel {

// The history list written to an .xlsx workbook: the header row, every listed waybill (the
// row number first), and the grid's empty footer row; only the columns the grid shows, at their
// widths. Check-box columns read "√" or nothing.
class HistoryExport
{
public:
    struct Column
    {
        int column; // grid column number
        int width;  // pixels
    };
    // Called after each page of rows with the rows written so far and the rows to write.
    using Progress = std::function<void(int written, int total)>;

    HistoryExport(const HistoryListing& listing, QList<Column> columns);

    QStringList headerRow() const;
    QStringList dataRow(const HistoryRow& row, int number) const;
    // Writes the workbook; false, with a message in *error, when it could not be completed (no
    // file is left behind then).
    bool write(const QString& path, const Progress& progress, QString* error) const;

    static constexpr int kPageRows = 2000;

private:
    const HistoryListing& m_listing;
    QList<Column> m_columns;
};

} // namespace parvel
