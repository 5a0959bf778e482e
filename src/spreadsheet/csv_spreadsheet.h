#pragma once

#include "spreadsheet/spreadsheet.h"

namespace parvel {

// A comma-separated text file (UTF-8 or GBK) as a workbook of one sheet named after the file;
// with a tab as separator, a shop's tab-separated "Excel" export.
class CsvSpreadsheet : public Spreadsheet
{
public:
    // Throws SpreadsheetError.
    explicit CsvSpreadsheet(const QString& path, QChar separator = QLatin1Char(','));
    // Text already read (the bytes of `path`).
    CsvSpreadsheet(const QString& path, const QByteArray& bytes, QChar separator);

    QStringList sheetNames() const override { return {m_name}; }
    void readRows(int index, const RowSink& sink) const override;

private:
    QString m_name;
    QString m_text;
    QChar m_separator;
};

} // namespace parvel
