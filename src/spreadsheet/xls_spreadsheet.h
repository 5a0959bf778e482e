#pragma once

#include "spreadsheet/spreadsheet.h"

namespace parvel {

// An Excel 97-2003 workbook (BIFF in a compound file), read with FreeXL.
class XlsSpreadsheet : public Spreadsheet
{
public:
    // Throws SpreadsheetError.
    explicit XlsSpreadsheet(const QString& path);
    ~XlsSpreadsheet() override;
    XlsSpreadsheet(const XlsSpreadsheet&) = delete;
    XlsSpreadsheet& operator=(const XlsSpreadsheet&) = delete;

    QStringList sheetNames() const override { return m_sheetNames; }
    SheetRows readSheet(int index) const override;

private:
    const void* m_handle = nullptr;
    QStringList m_sheetNames;
};

} // namespace parvel
