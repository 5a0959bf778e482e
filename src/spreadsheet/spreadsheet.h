#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace parvel {

// The cells of one worksheet as the texts a user sees, row by row from the sheet's first row.
// Rows may be shorter than the widest one (missing cells are empty); empty rows at the end are
// left out.
using SheetRows = QList<QStringList>;

// A workbook opened for reading: an .xls, .xlsx or .csv file. Every failure throws
// SpreadsheetError with the message the user sees, and nothing partly read is given out.
class Spreadsheet
{
public:
    virtual ~Spreadsheet() = default;

    virtual QStringList sheetNames() const = 0;
    virtual SheetRows readSheet(int index) const = 0;

    // Opens the file by what it holds (a .csv by its name): an Excel 97-2003 workbook, an Excel
    // 2007 workbook (a zip package) or comma-separated text.
    static std::unique_ptr<Spreadsheet> open(const QString& path);
    // Removes the empty rows at the end.
    static void dropTrailingEmptyRows(SheetRows& rows);
};

} // namespace parvel
