#pragma once

#include "spreadsheet/spreadsheet.h"

namespace parvel {

// A comma-separated text file as a workbook of one sheet named after the file.
class CsvSpreadsheet : public Spreadsheet
{
public:
    // Throws SpreadsheetError.
    explicit CsvSpreadsheet(const QString& path);

    QStringList sheetNames() const override { return {m_name}; }
    SheetRows readSheet(int index) const override;

private:
    QString m_name;
    SheetRows m_rows;
};

} // namespace parvel
