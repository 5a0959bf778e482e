#pragma once

#include "spreadsheet/number_format.h"
#include "spreadsheet/spreadsheet.h"

#include <QByteArray>
#include <QList>

namespace parvel {

class BiffRecord;

// An Excel 97-2003 workbook: the "Workbook" stream of a compound file (opened with libgsf, which
// reads streams from the container's mini stream too), read record by record: sheet names,
// shared strings, numbers (RK, MULRK), cached formula results and the number formats that show
// them. Nothing the stream declares (row counts, dimensions) is trusted: memory follows the cells
// it holds, and every read is bounded by the stream.
class XlsSpreadsheet : public Spreadsheet
{
public:
    // Throws SpreadsheetError.
    explicit XlsSpreadsheet(const QString& path);
    // The bytes of a compound file.
    explicit XlsSpreadsheet(const QByteArray& compoundFile);

    QStringList sheetNames() const override { return m_sheetNames; }
    void readRows(int index, const RowSink& sink) const override;

private:
    void readGlobals();
    QString numberText(int style, double value, bool* lostDigits) const;

    QByteArray m_stream;
    QStringList m_sheetNames;
    QList<quint32> m_sheetOffsets;
    QStringList m_sharedStrings;
    QList<NumberFormat> m_styles;
    bool m_date1904 = false;
};

} // namespace parvel
