/*
 * Imports one worksheet of a workbook into the main database as waybills. The sheet is read twice:
 * first only enough rows to guess the header, then again with every row below the header streamed
 * into ExcelImport. The column mapping comes from the import format remembered for those headers,
 * or else from a guess. The template option is checked and used only when the mapping has no
 * template column. Failures from the reader, from the values or from SQL end the run with BadData.
 */
#include "batch/import_command.h"

#include "batch/batch_context.h"
#include "batch/workbook_arguments.h"
#include "db/database.h"
#include "db/sql_error.h"
#include "history/excel_import.h"
#include "history/import_format_memory.h"
#include "history/import_header_guess.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"
#include "waybill/template_store.h"

#include <QFileInfo>
#include <QtDebug>

namespace parvel {

QString ImportCommand::usage() const
{
    return QStringLiteral("import 文件 [--sheet N] [--template 模板名称]\n"
                          "    像“Excel导入”一样导入工作簿的第N个工作表（默认第1个）：用记忆的导入格式，"
                          "没有时按表头猜；表格没有报表名称一栏时快递单用 --template 的模板；"
                          "全部保存或都不保存");
}

BatchExit ImportCommand::run(BatchContext& context, const QStringList& arguments)
{
    const std::optional<WorkbookArguments> parsed =
        WorkbookArguments::parse(context, arguments, usage(), true);
    if (!parsed)
        return BatchExit::WrongUsage;
    BatchExit exit = BatchExit::Done;
    const std::unique_ptr<Spreadsheet> book = parsed->open(context, &exit);
    if (!book)
        return exit;
    const QString templateName = parsed->templateName;
    // The parsed sheet number counts from 1; the readers count from 0.
    const int sheet = parsed->sheet - 1;
    const QString sheetName = book->sheetNames().at(sheet);
    // The header is guessed among the first rows; the import then reads the sheet again and
    // takes its rows as they stream out, a batch at a time.
    struct Enough
    {
    };
    SheetRows first;
    try {
        book->readRows(sheet, [&first](SheetRow&& row) {
            first << std::move(row);
            if (first.size() >= kHeaderRowsOffered)
                throw Enough();
        });
    } catch (const Enough&) {
    } catch (const SpreadsheetError& error) {
        context.message(error.message());
        return BatchExit::BadData;
    }
    // The database is opened only after the workbook has been read successfully.
    Database* db = context.mainDatabase();
    if (!db)
        return BatchExit::BadData;

    // value() gives a default row when the guessed index lies outside the rows read, as for an
    // empty sheet.
    const SheetRow header = first.value(guessHeaderRow(first));
    const QStringList headers = header.texts();
    const ImportMapping mapping = ImportFormatMemory(context.home().filePath(ImportFormatMemory::homeFile()))
                                      .recall(headers)
                                      .value_or(guessImportMapping(headers));
    // A value above zero under the XT1 key means the sheet has its own template column, so the
    // --template name is not checked.
    const bool templateMapped = mapping.value(QStringLiteral("XT1")) > 0;
    if (!templateMapped && !templateName.isEmpty() && !TemplateStore(*db).nameExists(templateName)) {
        context.message(QStringLiteral("快递模板【%1】不存在").arg(templateName));
        return BatchExit::BadData;
    }
    // Only a warning: the import still goes on without a template.
    if (!templateMapped && templateName.isEmpty())
        context.message(QStringLiteral("警告：表格没有报表名称一栏，快递单没有快递模板，不能重新打印；"
                                       "可用 --template 指定模板"));

    QList<int> lost;
    const auto produce = [&](const ExcelImport::RowSink& sink) {
        book->readRows(sheet, [&](SheetRow&& row) {
            if (row.number() <= header.number())
                return; // the header and the title rows above it
            if (ExcelImport::hasLostDigits(row, mapping))
                lost << row.number() + 1;
            sink(row);
        });
    };
    // runRows calls produce with its sink, so the second read of the sheet happens inside the
    // import.
    ExcelImport import(*db, QString());
    import.setTemplateName(templateName);
    try {
        const int saved = import.runRows(produce, 0, mapping, QFileInfo(parsed->path).fileName(),
                                         sheetName + QLatin1Char('$'));
        if (!lost.isEmpty())
            context.message(QStringLiteral("警告：") + ExcelImport::lostDigitsWarning(lost));
        context.message(QStringLiteral("已导入 %1 张快递单").arg(saved));
    } catch (const SpreadsheetError& error) {
        context.message(error.message() + QStringLiteral("，快递单都没有导入"));
        return BatchExit::BadData;
    } catch (const ImportValueError& error) {
        context.message(QStringLiteral("Excel导入不成功：") + error.message());
        return BatchExit::BadData;
    } catch (const SqlError& error) {
        // The SQL detail goes only to the log file; the terminal gets the short message.
        qWarning().noquote() << "import:" << error.what();
        context.message(QStringLiteral("Excel导入不成功"));
        return BatchExit::BadData;
    }
    return BatchExit::Done;
}

} // namespace parvel
