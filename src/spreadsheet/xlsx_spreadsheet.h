#pragma once

#include "spreadsheet/number_format.h"
#include "spreadsheet/spreadsheet.h"

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <string>

struct archive;

namespace parvel {

// An Excel 2007 workbook: a zip package of XML parts. Opening reads the workbook, its styles and
// its shared strings; a sheet is unpacked and read as it streams out of the package, so memory
// follows the cells the sheet holds, not the size of its part or the coordinates it names.
// Never more than the unpack limit is unpacked for one sheet with all it needs (a zip bomb
// stops there), and opening refuses a package whose parts say they unpack to more.
class XlsxSpreadsheet : public Spreadsheet
{
public:
    static constexpr qint64 kUnpackedLimitMegabytes = 512;

    // Throws SpreadsheetError.
    explicit XlsxSpreadsheet(const QString& path, qint64 unpackedLimit = kUnpackedLimitMegabytes << 20);

    QStringList sheetNames() const override { return m_sheetNames; }
    void readRows(int index, const RowSink& sink) const override;

    // The text of a cell of type `type` ("s", "b", "str", "inlineStr", "n" or none), style
    // `style` and value `value`; *lostDigits as NumberFormat::text() gives it.
    QString cellText(QByteArrayView type, int style, const std::string& value, bool* lostDigits) const;

private:
    void unpack();
    QByteArray readPart(archive* zip);
    void readWorkbook(const QByteArray& workbook, const QByteArray& relations);
    void readSharedStrings(archive* zip);
    void readStyles(const QByteArray& styles);
    [[noreturn]] void throwTooLarge() const;

    QString m_path;
    qint64 m_unpackedLimit = 0;
    qint64 m_unpacked = 0; // by the parts read on opening
    QStringList m_sheetNames;
    QStringList m_sheetParts;
    QHash<QString, qint64> m_partSizes; // the worksheet parts the package holds, by name
    QStringList m_sharedStrings;
    QVector<NumberFormat> m_styles;
    bool m_date1904 = false;
};

} // namespace parvel
