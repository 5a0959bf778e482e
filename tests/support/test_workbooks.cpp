/*
 * Builds and converts spreadsheet test data: writeWorkbook turns grids of texts into a real .xlsx
 * file through libxlsxwriter, and sheetRows and textRows convert between such grids and the
 * SheetRows a reader returns.
 */
#include "test_workbooks.h"

#include <stdexcept>
#include <xlsxwriter.h>

namespace parvel::test {

QString writeWorkbook(const QString& path, const QList<QPair<QString, TextRows>>& sheets)
{
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    if (!book)
        throw std::runtime_error("cannot create workbook " + path.toStdString());
    for (const auto& [name, rows] : sheets) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, name.toUtf8().constData());
        // Empty texts are skipped, so those cells are absent from the file, not present with an
        // empty string.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                if (!rows.at(r).at(c).isEmpty())
                    worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                           rows.at(r).at(c).toUtf8().constData(), nullptr);
    }
    // libxlsxwriter writes the file only when the workbook is closed, so errors from earlier calls
    // show up here.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write workbook " + path.toStdString());
    return path;
}

SheetRows sheetRows(const TextRows& texts)
{
    SheetRows rows;
    for (qsizetype r = 0; r < texts.size(); ++r) {
        SheetRow row(int(r), texts.at(r));
        // A grid row is dropped when its SheetRow reports itself empty, so row numbers keep their
        // grid index.
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

TextRows textRows(const SheetRows& rows)
{
    TextRows texts;
    for (const SheetRow& row : rows) {
        // Pads with empty rows up to the row's number; rows numbered 0 and 3 become [row0, {}, {},
        // row3], so the input must be in ascending order.
        while (texts.size() < row.number())
            texts << QStringList();
        texts << row.texts();
    }
    return texts;
}

} // namespace parvel::test
