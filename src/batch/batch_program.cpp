/*
 * Holds the subcommands in the order they were added and dispatches a command line to one of them.
 * run reads the leading global options, resolves the home from the --home ones, points the log
 * there, then finds the command by its exact name and passes it the remaining arguments.
 */
#include "batch/batch_program.h"

#include "batch/batch_context.h"
#include "batch/batch_log.h"
#include "common/message_excerpt.h"

#include <cstdio>

namespace parvel {

void BatchProgram::add(std::unique_ptr<BatchCommand> command)
{
    m_commands.push_back(std::move(command));
}

BatchCommand* BatchProgram::find(const QString& name) const
{
    for (const auto& command : m_commands)
        if (command->name() == name)
            return command.get();
    return nullptr;
}

QString BatchProgram::usage() const
{
    QString text = QStringLiteral("用法：parvel-batch [--home 目录] 命令 [参数…]\n");
    for (const auto& command : m_commands)
        text += QStringLiteral("\n") + command->usage() + QLatin1Char('\n');
    text += QStringLiteral("\n退出码：0 完成，2 用法错误，3 数据或模板错误，4 打印机或输出错误\n");
    return text;
}

int BatchProgram::run(const QStringList& arguments)
{
    QStringList homeArguments;
    qsizetype i = 0;
    // Options are read only before the command name; the first other argument ends the scan and is
    // taken as the command.
    for (; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // Help goes to stdout with exit 0 before any home is resolved, even when --home came
        // first.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            std::fputs(usage().toLocal8Bit().constData(), stdout);
            return int(BatchExit::Done);
        }
        // A trailing --home with no value is not consumed: it becomes the command name and ends as
        // an unknown command.
        if (argument == QLatin1String("--home") && i + 1 < arguments.size()) {
            homeArguments << argument << arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--home="))) {
            homeArguments << argument;
        } else {
            break;
        }
    }
    // The same resolution as the program's: --home, PARVEL_HOME, portable folder, per-user folder.
    BatchContext context(AppHome::fromProcess(QStringList{QStringLiteral("parvel-batch")} + homeArguments));
    // Set before any command runs, so its warnings land in this home's log.
    batch_log::setHome(context.home().path());
    if (i >= arguments.size()) {
        context.message(QStringLiteral("缺少命令\n") + usage());
        return int(BatchExit::WrongUsage);
    }
    BatchCommand* command = find(arguments.at(i));
    if (!command) {
        context.message(QStringLiteral("未知的命令【%1】\n").arg(messageExcerpt(arguments.at(i))) + usage());
        return int(BatchExit::WrongUsage);
    }
    // For example "import a.xls --sheet 2" passes "a.xls", "--sheet", "2" to the import command.
    return int(command->run(context, arguments.mid(i + 1)));
}

} // namespace parvel
