/*
 * Runs the batch waybill command: parse() checks the arguments, run() builds every page first
 * (saved waybills by serial, new ones from data-file rows, or rows saved by saveFromData), then
 * warns of overflowing text and hands the pages to print(). Any failure before printing returns
 * early with nothing output, and a std::exception from the database is caught once in run().
 * print() writes either a PDF through PdfFile, committed only after the last page, or a printer
 * device. Messages go to the user through the BatchContext, and each path ends in a BatchExit
 * value.
 */
#include "batch/waybill_command.h"

#include "batch/batch_context.h"
#include "common/file_failure.h"
#include "common/message_excerpt.h"
#include "db/database.h"
#include "report/overflow_check.h"
#include "report/paged_output.h"
#include "report/pdf_file.h"
#include "report/ui/report_printer.h"
#include "waybill/entry_rules.h"
#include "waybill/waybill_csv.h"
#include "waybill/waybill_list_saver.h"
#include "waybill/waybill_report_builder.h"

#include <QFile>
#include <QPrinter>
#include <exception>

namespace parvel {

namespace {

// Passed as the document name both to the PDF file and to the printer job.
const QString kDocumentName = QStringLiteral("快递单");

// Empty for text that is not a number, does not fit an int, or is zero or negative: "12" gives 12,
// while "0", "-3" and "abc" give nothing.
std::optional<int> positiveNumber(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value > 0 ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString WaybillCommand::usage() const
{
    return QStringLiteral(
        "waybill --serial 流水号 [--serial 流水号 …] (--pdf 文件 | --printer 打印机 [--copies 份数]) "
        "[--progress]\n"
        "    打印已保存的快递单，每张一页\n"
        "waybill --template 模板名称 --data 文件.csv (--pdf 文件 | --printer 打印机 [--copies 份数]) "
        "[--progress]\n"
        "    按数据文件每行打印一张新快递单；首行是项目名称（如 收件人,收件人地址,物品内容）\n"
        "waybill --template 模板名称 --data 文件.csv --save [--pdf 文件 | --printer 打印机 [--copies 份数]] "
        "[--progress]\n"
        "    按数据文件每行保存一张快递单（全部保存或全不保存），再按需要打印");
}

std::optional<WaybillCommand::Options> WaybillCommand::parse(BatchContext& context,
                                                             const QStringList& arguments) const
{
    Options options;
    // Prints the message followed by the full usage text, and yields an empty optional that
    // converts to the function's return type.
    const auto wrong = [&](const QString& message) {
        context.message(message + QStringLiteral("\n用法：parvel-batch [--home 目录] ") + usage());
        return std::nullopt;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        // These two flags take no value; every other accepted option consumes the next argument.
        if (option == QLatin1String("--progress") || option == QLatin1String("--save")) {
            (option == QLatin1String("--save") ? options.save : options.progress) = true;
            continue;
        }
        static const QStringList withValue{QStringLiteral("--serial"),  QStringLiteral("--template"),
                                           QStringLiteral("--data"),    QStringLiteral("--pdf"),
                                           QStringLiteral("--printer"), QStringLiteral("--copies")};
        if (!withValue.contains(option))
            return wrong(QStringLiteral("未知的参数【%1】").arg(messageExcerpt(option)));
        // An option given as the last argument has nothing after it to take.
        if (i + 1 >= arguments.size())
            return wrong(QStringLiteral("参数【%1】缺少值").arg(option));
        // A repeated option overwrites its earlier value, except --serial, which adds one more
        // serial each time.
        const QString value = arguments.at(++i);
        if (option == QLatin1String("--serial")) {
            const auto serial = positiveNumber(value);
            if (!serial)
                return wrong(QStringLiteral("流水号【%1】只能为正整数").arg(messageExcerpt(value)));
            options.serials << *serial;
        } else if (option == QLatin1String("--copies")) {
            const auto copies = positiveNumber(value);
            if (!copies)
                return wrong(QStringLiteral("份数【%1】只能为正整数").arg(messageExcerpt(value)));
            options.copies = *copies;
        } else if (option == QLatin1String("--template")) {
            options.templateName = value;
        } else if (option == QLatin1String("--data")) {
            options.dataFile = value;
        } else if (option == QLatin1String("--pdf")) {
            options.pdfFile = value;
        } else {
            options.printerName = value;
        }
    }
    const bool fromData = !options.templateName.isEmpty() || !options.dataFile.isEmpty();
    // Fails both when serials and data are given together (false == false) and when neither is
    // given (true == true).
    if (options.serials.isEmpty() == !fromData)
        return wrong(QStringLiteral("请给出 --serial，或者 --template 和 --data（二者选一）"));
    if (fromData && (options.templateName.isEmpty() || options.dataFile.isEmpty()))
        return wrong(QStringLiteral("--template 和 --data 要一起给出"));
    if (options.save && !fromData)
        return wrong(QStringLiteral("--save 要和 --template、--data 一起给出"));
    const bool noOutput = options.pdfFile.isEmpty() && options.printerName.isEmpty();
    const bool twoOutputs = !options.pdfFile.isEmpty() && !options.printerName.isEmpty();
    // With --save the output may be left out entirely; without it exactly one of --pdf and
    // --printer is required.
    if (twoOutputs || (noOutput && !options.save))
        return wrong(QStringLiteral("请给出 --pdf 或 --printer（二者选一）"));
    // Only a copies value other than the default 1 is refused, so "--pdf f --copies 1" passes.
    if (options.copies != 1 && options.printerName.isEmpty())
        return wrong(QStringLiteral("--copies 只用于 --printer"));
    return options;
}

BatchExit WaybillCommand::run(BatchContext& context, const QStringList& arguments)
{
    const std::optional<Options> options = parse(context, arguments);
    if (!options)
        return BatchExit::WrongUsage;
    Database* db = context.mainDatabase();
    // No message is printed here; the context gives no database in this case.
    if (!db)
        return BatchExit::BadData;
    std::optional<std::vector<Page>> pages;
    try {
        pages = options->save ? saveFromData(context, *db, *options) : buildPages(context, *db, *options);
    } catch (const std::exception& e) {
        qWarning("waybill: database read failed: %s", e.what());
        context.message(QStringLiteral("读取数据库出错，详情见日志文件 parvel-batch.log"));
        return BatchExit::BadData;
    }
    if (!pages)
        return BatchExit::BadData;
    // Only reachable with --save and no output: saving was the whole job and the pages list is
    // empty.
    if (options->pdfFile.isEmpty() && options->printerName.isEmpty())
        return BatchExit::Done;
    // Overflow only warns; printing still goes ahead with the same pages.
    warnOverflow(context, *pages);
    return print(context, *pages, *options);
}

std::optional<std::vector<WaybillCommand::Page>>
WaybillCommand::buildPages(BatchContext& context, const Database& db, const Options& options) const
{
    const WaybillReportBuilder builder(db);
    // parse() guarantees that a template comes with a data file, so this takes the data path.
    if (!options.templateName.isEmpty())
        return buildFromData(context, db, builder, options);
    std::vector<Page> pages;
    for (int serial : options.serials) {
        QString error;
        // The first serial that cannot be built stops the whole run with its error, so nothing is
        // printed for the earlier serials either.
        std::optional<WaybillReport> report = builder.buildSaved(serial, &error);
        if (!report) {
            context.message(error);
            return std::nullopt;
        }
        pages.push_back({QStringLiteral("流水号%1").arg(serial), std::make_unique<WaybillReport>(*report)});
    }
    return pages;
}

std::optional<std::vector<WaybillCommand::Page>>
WaybillCommand::buildFromData(BatchContext& context, const Database& db, const WaybillReportBuilder& builder,
                              const Options& options) const
{
    const std::optional<QList<WaybillRecord>> waybills = readData(context, db, builder, options);
    if (!waybills)
        return std::nullopt;
    return buildPages(context, builder, *waybills, false);
}

// The rows of the data file as new waybills on the template; nothing after saying why.
std::optional<QList<WaybillRecord>> WaybillCommand::readData(BatchContext& context, const Database& db,
                                                             const WaybillReportBuilder& builder,
                                                             const Options& options) const
{
    QString error;
    // Building the template with an empty record checks the template before the data file is
    // opened or read.
    if (!builder.build(options.templateName, {}, &error)) {
        context.message(error);
        return std::nullopt;
    }
    QFile file(options.dataFile);
    if (!file.open(QIODevice::ReadOnly)) {
        context.message(QStringLiteral("数据文件【%1】无法打开：%2")
                            .arg(options.dataFile, fileReadFailure(options.dataFile, file)));
        return std::nullopt;
    }
    auto waybills = WaybillCsv::read(file.readAll(), loadItemCatalogue(db), options.templateName, &error);
    if (!waybills) {
        context.message(QStringLiteral("%1：%2").arg(options.dataFile, error));
        return std::nullopt;
    }
    if (waybills->isEmpty()) {
        context.message(QStringLiteral("数据文件【%1】没有数据行").arg(options.dataFile));
        return std::nullopt;
    }
    // What the entry window fills in by itself (date, capitals ...), as if each row were typed there.
    const QSet<int> placed = builder.placedItems(options.templateName);
    // One timestamp is taken for all rows, so every row receives the same time.
    const QDateTime now = QDateTime::currentDateTime();
    for (WaybillRecord& waybill : *waybills)
        EntryRules::completeNewWaybill(waybill, placed, now);
    return waybills;
}

// One page per waybill, labelled by its serial once saved, else by its row of the data file.
std::optional<std::vector<WaybillCommand::Page>>
WaybillCommand::buildPages(BatchContext& context, const WaybillReportBuilder& builder,
                           const QList<WaybillRecord>& waybills, bool saved) const
{
    QString error;
    std::vector<Page> pages;
    for (qsizetype row = 0; row < waybills.size(); ++row) {
        std::optional<WaybillReport> report = builder.build(waybills.at(row), &error);
        if (!report) {
            context.message(error);
            return std::nullopt;
        }
        const QString label = saved ? QStringLiteral("流水号%1").arg(waybills.at(row).serial())
                                    : QStringLiteral("数据第%1行").arg(row + 2);
        pages.push_back({label, std::make_unique<WaybillReport>(*report)});
    }
    return pages;
}

// Saves every row or none; the pages of the saved waybills when they are to be printed. A print
// that fails afterwards leaves them saved, as "打印并保存" in the entry window does.
std::optional<std::vector<WaybillCommand::Page>>
WaybillCommand::saveFromData(BatchContext& context, const Database& db, const Options& options) const
{
    const WaybillReportBuilder builder(db);
    std::optional<QList<WaybillRecord>> waybills = readData(context, db, builder, options);
    if (!waybills)
        return std::nullopt;
    // No one logs in to parvel-batch (whoever may open the database may run it): its log rows
    // name it and the system user who ran it.
    BatchContext::Progress progress(context, QStringLiteral("保存进度"), int(waybills->size()),
                                    options.progress);
    // The saver reports each finished row through the callback, which advances the progress shown
    // for the rows.
    const WaybillListSaveResult saved =
        WaybillListSaver(db, context.operatorName()).save(*waybills, [&](int done) { progress.step(done); });
    if (!saved.done()) {
        const QString where = saved.row >= 0 ? QStringLiteral("数据第%1行：").arg(saved.row + 2) : QString();
        context.message(QStringLiteral("%1%2，数据文件【%3】的快递单都没有保存")
                            .arg(where, saved.message, options.dataFile));
        return std::nullopt;
    }
    // The serials are read back from the records after saving, so they are the ones the save gave
    // them: three rows saved as 41 to 43 show "41-43", one row shows "41".
    const int first = waybills->first().serial();
    const int last = waybills->last().serial();
    context.message(
        QStringLiteral("已保存 %1 张快递单，流水号 %2")
            .arg(waybills->size())
            .arg(first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last)));
    // With 13 notices, the first 10 are shown and one line reports the other 3.
    constexpr int kNoticesShown = 10;
    for (const QString& notice : saved.notices.mid(0, kNoticesShown))
        context.message(notice);
    if (saved.notices.size() > kNoticesShown)
        context.message(
            QStringLiteral("另有 %1 个联系人没有存入通讯录").arg(saved.notices.size() - kNoticesShown));
    // An empty list rather than an empty optional, so run() sees success and ends Done.
    if (options.pdfFile.isEmpty() && options.printerName.isEmpty())
        return std::vector<Page>{};
    return buildPages(context, builder, *waybills, true);
}

void WaybillCommand::warnOverflow(BatchContext& context, const std::vector<Page>& pages) const
{
    // One warning for each overflowing item on each page, labelled with the page's serial or
    // data-file line.
    for (const Page& page : pages)
        for (const TextOverflow& overflow : findTextOverflow(page.report->renderer()))
            context.message(QStringLiteral("警告：%1 内容超出打印框：%2").arg(page.label, overflow.name));
}

BatchExit WaybillCommand::print(BatchContext& context, const std::vector<Page>& pages,
                                const Options& options) const
{
    // Names whichever output was chosen in every failure message and in the final count.
    const QString target = options.pdfFile.isEmpty() ? options.printerName : options.pdfFile;
    const auto failed = [&](const QString& reason) {
        context.message(QStringLiteral("打印到【%1】失败：%2").arg(target, reason));
        return BatchExit::OutputFailed;
    };
    QString error;
    // A PDF is written beside its target and renamed when complete; a failure leaves the file
    // that was there.
    std::unique_ptr<PdfFile> pdf;
    std::unique_ptr<QPagedPaintDevice> printer;
    if (!options.pdfFile.isEmpty()) {
        pdf = std::make_unique<PdfFile>(options.pdfFile, kDocumentName);
        if (!pdf->open(&error))
            return failed(error);
    } else {
        printer = ReportPrinter::open(options.printerName, options.copies, kDocumentName, &error);
        if (!printer) {
            // The printer's error message is shown as it comes, without the "打印到" prefix that
            // failed() adds.
            context.message(error);
            return BatchExit::OutputFailed;
        }
    }
    // The file's own failure (a full disk) is the cause of whatever the device then reports.
    const auto cause = [&](const QString& reported) {
        QString written;
        return pdf && pdf->failed(&written) ? written : reported;
    };
    {
        // The block ends the output and the progress before the PDF is committed; an early return
        // inside it leaves the PDF uncommitted.
        PagedOutput output(pdf ? pdf->device() : *printer);
        const int total = int(pages.size());
        BatchContext::Progress progress(context, QStringLiteral("进度"), total, options.progress);
        for (int i = 0; i < total; ++i) {
            // The PDF's own failure is checked after each page, so a write failure stops the run
            // at the page where it struck instead of after the last one.
            if (!output.add(pages.at(i).report->renderer(), &error) || (pdf && pdf->failed(&error)))
                return failed(cause(error));
            progress.step(i + 1);
        }
        if (!output.finish(&error) || (pdf && pdf->failed(&error)))
            return failed(cause(error));
    }
    // Only a PDF needs committing; a printer job is already complete once output has finished.
    if (pdf && !pdf->commit(&error))
        return failed(error);
    context.message(QStringLiteral("已打印 %1 张快递单到【%2】").arg(pages.size()).arg(target));
    return BatchExit::Done;
}

} // namespace parvel
