/*
 * Writes one sheet of a workbook to stdout as CSV, one row at a time as the reader streams them. A
 * read error gives BadData; a failed write or flush gives OutputFailed.
 */
#include "batch/sheet_command.h"

#include "batch/batch_context.h"
#include "batch/workbook_arguments.h"
#include "spreadsheet/sheet_csv_writer.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"

#include <cstdio>

namespace parvel {

QString SheetCommand::usage() const
{
    return QStringLiteral(
        "sheet 文件 [--sheet N]\n"
        "    把工作簿（.xls、.xlsx、.csv）的第N个工作表（默认第1个）以CSV（UTF-8）写到标准输出，"
        "文字与导入表格所见相同");
}

BatchExit SheetCommand::run(BatchContext& context, const QStringList& arguments)
{
    const std::optional<WorkbookArguments> parsed =
        WorkbookArguments::parse(context, arguments, usage(), false);
    if (!parsed)
        return BatchExit::WrongUsage;
    BatchExit exit = BatchExit::Done;
    const std::unique_ptr<Spreadsheet> book = parsed->open(context, &exit);
    if (!book)
        return exit;
    // Rows go out as they are read: a big sheet is never held whole.
    SheetCsvWriter writer(stdout);
    bool written = true;
    try {
        // Once a write fails, written stays false and later rows are not written, but the sheet is
        // still read to its end.
        book->readRows(parsed->sheet - 1, [&](SheetRow&& row) { written = written && writer.write(row); });
    } catch (const SpreadsheetError& error) {
        context.message(error.message());
        return BatchExit::BadData;
    }
    // flush is called first, so buffered rows go out even after an earlier write failed.
    if (!writer.flush() || !written) {
        context.message(QStringLiteral("写标准输出不成功"));
        return BatchExit::OutputFailed;
    }
    return BatchExit::Done;
}

} // namespace parvel
