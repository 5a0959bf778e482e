/*
 * Reads the arguments shared by commands that take a workbook and opens that workbook. parse()
 * accepts one bare file path, --sheet with a number of 1 or more, and --template where the caller
 * allows it; anything else prints usage and yields nothing. open() then loads the file and checks
 * that the chosen sheet exists.
 */
#include "batch/workbook_arguments.h"

#include "batch/batch_context.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"

namespace parvel {

std::optional<WorkbookArguments> WorkbookArguments::parse(const BatchContext& context,
                                                          const QStringList& arguments, const QString& usage,
                                                          bool takesTemplate)
{
    WorkbookArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        bool ok = true;
        // A trailing "--sheet" with no value fails this test, and because it starts with "--" it
        // is then refused as an unknown argument.
        if (argument == QLatin1String("--sheet") && i + 1 < arguments.size())
            parsed.sheet = arguments.at(++i).toInt(&ok);
        else if (takesTemplate && argument == QLatin1String("--template") && i + 1 < arguments.size())
            parsed.templateName = arguments.at(++i);
        else if (parsed.path.isEmpty() && !argument.startsWith(QLatin1String("--")))
            parsed.path = argument;
        else
            ok = false;
        // "--sheet abc" fails the conversion, and "--sheet 0" passes it but is below 1; a second
        // bare path is refused because a path is already set.
        if (!ok || parsed.sheet < 1) {
            context.message(QStringLiteral("未知的参数【%1】\n用法：parvel-batch ").arg(argument) + usage);
            return std::nullopt;
        }
    }
    if (parsed.path.isEmpty()) {
        context.message(QStringLiteral("缺少文件\n用法：parvel-batch ") + usage);
        return std::nullopt;
    }
    return parsed;
}

std::unique_ptr<Spreadsheet> WorkbookArguments::open(const BatchContext& context, BatchExit* exit) const
{
    *exit = BatchExit::BadData;
    try {
        std::unique_ptr<Spreadsheet> book = Spreadsheet::open(path);
        // The sheet number is 1-based, so sheet 3 needs at least three sheet names.
        if (sheet <= book->sheetNames().size())
            return book;
        context.message(QStringLiteral("工作簿没有第%1个工作表").arg(sheet));
    } catch (const SpreadsheetError& error) {
        context.message(error.message());
    }
    return nullptr;
}

} // namespace parvel
