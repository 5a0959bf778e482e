#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <string>

namespace parvel {

// An Excel 2007 workbook: a zip package of XML parts. The parts the sheets need are read on
// opening, never more than kUnpackedLimit bytes in all (a zip bomb stops there).
class XlsxSpreadsheet : public Spreadsheet
{
public:
    static constexpr qint64 kUnpackedLimitMegabytes = 512;

    // Throws SpreadsheetError.
    explicit XlsxSpreadsheet(const QString& path, qint64 unpackedLimit = kUnpackedLimitMegabytes << 20);

    QStringList sheetNames() const override { return m_sheetNames; }
    SheetRows readSheet(int index) const override;

private:
    // How a numeric cell of a cell style is shown.
    enum class NumberLook { General, Date, DateTime, Time, ZeroPadded };
    struct CellStyle
    {
        NumberLook look = NumberLook::General;
        int digits = 0;
    };

    void unpack(const QString& path, qint64 unpackedLimit);
    void readWorkbook();
    void readSharedStrings();
    void readStyles();
    struct SheetScan;
    QString cellText(QByteArrayView type, int style, const std::string& value) const;

    QHash<QString, QByteArray> m_parts;
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    QStringList m_sharedStrings;
    QVector<CellStyle> m_styles;
    bool m_date1904 = false;
};

} // namespace parvel
