/*
 * Presents a delimited text file as a workbook of one sheet: the constructor reads and decodes the
 * whole text once, taking a NUL byte as damage, and readRows splits it into rows on each call.
 */
#include "spreadsheet/csv_spreadsheet.h"

#include "common/csv_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFile>
#include <QFileInfo>

namespace parvel {
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(spreadsheet_message::cannotOpen(path));
    return file.readAll();
}

} // namespace

CsvSpreadsheet::CsvSpreadsheet(const QString& path, QChar separator)
    : CsvSpreadsheet(path, fileBytes(path), separator)
{
}

CsvSpreadsheet::CsvSpreadsheet(const QString& path, const QByteArray& bytes, QChar separator)
    : m_name(QFileInfo(path).completeBaseName()), m_separator(separator)
{
    if (bytes.contains('\0'))
        throw SpreadsheetError(spreadsheet_message::damaged());
    m_text = csv::decode(bytes);
}

// Each line is a row of the sheet; only the fields that hold a text are kept.
void CsvSpreadsheet::readRows(int index, const RowSink& sink) const
{
    // Only sheet 0 exists.
    if (index != 0)
        throw SpreadsheetError(spreadsheet_message::damaged());
    // The counter advances for every line, empty ones too, so row numbers keep the lines' places
    // in the file.
    int line = 0;
    csv::forEachLine(m_text, m_separator, [&](QStringList&& fields) {
        SheetRow row(line++);
        for (qsizetype c = 0; c < fields.size(); ++c)
            row.setCell(int(c), fields.at(c));
        // Empty texts make no cell, so a line of blank fields is not passed on.
        if (!row.isEmpty())
            sink(std::move(row));
    });
}

} // namespace parvel
