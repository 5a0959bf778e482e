/*
 * Builds each CSV line from a row's sparse cells, and write() pads the output with empty lines so
 * that a line's place matches its row number.
 */
#include "spreadsheet/sheet_csv_writer.h"

namespace parvel {
namespace {

void appendField(QByteArray& line, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.contains(',') || bytes.contains('"') || bytes.contains('\n') || bytes.contains('\r')) {
        line += '"';
        line += QByteArray(bytes).replace('"', "\"\"");
        line += '"';
    } else {
        line += bytes;
    }
}

} // namespace

QByteArray SheetCsvWriter::line(const SheetRow& row)
{
    QByteArray line;
    int column = 0;
    for (const SheetCell& cell : row.cells()) {
        // Commas fill the gap: a first cell in column 3 gets three before it.
        for (; column < cell.column; ++column)
            line += ',';
        appendField(line, cell.text);
    }
    line += "\r\n";
    return line;
}

bool SheetCsvWriter::write(const SheetRow& row)
{
    // Rows must come in rising order; a row numbered below m_nextRow is written at once with no
    // blank lines.
    for (; m_nextRow < row.number(); ++m_nextRow)
        if (std::fputs("\r\n", m_out) < 0)
            return false;
    m_nextRow = qMax(m_nextRow, row.number() + 1);
    const QByteArray bytes = line(row);
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out) == size_t(bytes.size());
}

} // namespace parvel
