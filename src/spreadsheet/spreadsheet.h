#pragma once

#include "spreadsheet/sheet_row.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace parvel {

// The rows of one worksheet that hold at least one cell, in the order the sheet stores them.
using SheetRows = QList<SheetRow>;

// A workbook opened for reading: an .xls, .xlsx or .csv file (or a shop's "Excel" export that
// is a web page or tab-separated text). Every failure throws SpreadsheetError with the message
// the user sees, and nothing partly read is given out.
class Spreadsheet
{
public:
    // Takes each row that holds a cell, top to bottom.
    using RowSink = std::function<void(SheetRow&& row)>;

    virtual ~Spreadsheet() = default;

    virtual QStringList sheetNames() const = 0;
    // Hands the rows of a sheet to `sink` one at a time, so a caller that does not keep them
    // needs memory for one row only.
    virtual void readRows(int index, const RowSink& sink) const = 0;
    // The rows of a sheet that hold a cell.
    SheetRows readSheet(int index) const;

    // Opens the file by what it holds (a .csv by its name): an Excel 97-2003 workbook, an Excel
    // 2007 workbook (a zip package), comma-separated text, or an "Excel" file that is an HTML
    // table or tab-separated text.
    static std::unique_ptr<Spreadsheet> open(const QString& path);
};

} // namespace parvel
