/*
 * Runs the address subcommand. It reads the mode options, loads the district index only for the
 * smart mode, then hands UTF-8 streams on stdin, stdout and stderr to runAddressBatch. The exit is
 * Done only when that batch reports no unreadable lines.
 */
#include "batch/address_command.h"

#include "addressbook/address_batch.h"
#include "addressbook/district_index.h"
#include "batch/batch_context.h"
#include "common/message_excerpt.h"
#include "db/database.h"

#include <QTextStream>
#include <cstdio>
#include <exception>
#include <optional>

namespace parvel {

QString AddressCommand::usage() const
{
    return QStringLiteral("address [--positional | --smart]\n"
                          "    识别地址：标准输入每行一个 JSON 字符串（粘贴的文字），"
                          "标准输出每行一个 JSON 对象，顺序相同");
}

BatchExit AddressCommand::run(BatchContext& context, const QStringList& arguments)
{
    // Smart is the default, and when both options are given the last one wins.
    AddressBatchMode mode = AddressBatchMode::Smart;
    for (const QString& option : arguments) {
        if (option == QLatin1String("--positional")) {
            mode = AddressBatchMode::Positional;
        } else if (option == QLatin1String("--smart")) {
            mode = AddressBatchMode::Smart;
        } else {
            // Any other argument stops the run before a database is opened.
            context.message(QStringLiteral("未知的参数【%1】\n用法：parvel-batch [--home 目录] ")
                                .arg(messageExcerpt(option)) +
                            usage());
            return BatchExit::WrongUsage;
        }
    }

    std::optional<DistrictIndex> index;
    if (mode == AddressBatchMode::Smart) {
        Database* db = context.mainDatabase();
        // mainDatabase has already written the reason to stderr.
        if (!db)
            return BatchExit::BadData;
        try {
            index = DistrictIndex::load(*db);
        } catch (const std::exception& e) {
            qWarning("address: place table not read: %s", e.what());
            context.message(QStringLiteral("读取省市资料不成功，详情见日志文件 parvel-batch.log"));
            return BatchExit::BadData;
        }
    }

    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream errors(stderr);
    in.setEncoding(QStringConverter::Utf8);
    out.setEncoding(QStringConverter::Utf8);
    errors.setEncoding(QStringConverter::Utf8);
    // The positional mode passes a null index, so no database is needed.
    const int unreadable = runAddressBatch(in, out, errors, mode, index ? &*index : nullptr);
    // Flushed before returning so all output is out when the exit status is seen.
    out.flush();
    errors.flush();
    // A single unreadable line makes the whole run BadData.
    return unreadable == 0 ? BatchExit::Done : BatchExit::BadData;
}

} // namespace parvel
