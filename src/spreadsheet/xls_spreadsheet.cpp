#include "spreadsheet/xls_spreadsheet.h"

#include "spreadsheet/cell_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFile>
#include <freexl.h>

namespace parvel {
namespace {

QString valueText(const FreeXL_CellValue& value)
{
    switch (value.type) {
    case FREEXL_CELL_INT:
        return QString::number(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell_text::number(value.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(value.value.text_value);
    default:
        return {};
    }
}

} // namespace

XlsSpreadsheet::XlsSpreadsheet(const QString& path)
{
    if (freexl_open(QFile::encodeName(path).constData(), &m_handle) != FREEXL_OK) {
        freexl_close(m_handle);
        m_handle = nullptr;
        throw SpreadsheetError(spreadsheet_message::damaged());
    }
    unsigned int info = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw SpreadsheetError(spreadsheet_message::passwordProtected());
    unsigned int count = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        throw SpreadsheetError(spreadsheet_message::damaged());
    for (unsigned int i = 0; i < count; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            throw SpreadsheetError(spreadsheet_message::damaged());
        m_sheetNames << QString::fromUtf8(name);
    }
}

XlsSpreadsheet::~XlsSpreadsheet()
{
    if (m_handle)
        freexl_close(m_handle);
}

SheetRows XlsSpreadsheet::readSheet(int index) const
{
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (index < 0 || index >= m_sheetNames.size() ||
        freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(index)) != FREEXL_OK ||
        freexl_worksheet_dimensions(m_handle, &rowCount, &columnCount) != FREEXL_OK)
        throw SpreadsheetError(spreadsheet_message::damaged());
    SheetRows rows;
    rows.reserve(int(rowCount));
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        row.reserve(columnCount);
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(m_handle, r, c, &value) != FREEXL_OK)
                throw SpreadsheetError(spreadsheet_message::damaged());
            row << valueText(value);
        }
        rows << row;
    }
    dropTrailingEmptyRows(rows);
    return rows;
}

} // namespace parvel
