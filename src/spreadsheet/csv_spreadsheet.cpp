#include "spreadsheet/csv_spreadsheet.h"

#include "common/csv_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFile>
#include <QFileInfo>

namespace parvel {

CsvSpreadsheet::CsvSpreadsheet(const QString& path) : m_name(QFileInfo(path).completeBaseName())
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(spreadsheet_message::cannotOpen(path));
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        throw SpreadsheetError(spreadsheet_message::damaged());
    m_rows = csv::parseRows(csv::decode(bytes));
    dropTrailingEmptyRows(m_rows);
}

SheetRows CsvSpreadsheet::readSheet(int index) const
{
    if (index != 0)
        throw SpreadsheetError(spreadsheet_message::damaged());
    return m_rows;
}

} // namespace parvel
