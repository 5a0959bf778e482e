#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

class BatchContext;

// Exit statuses of parvel-batch.
enum class BatchExit : int {
    Done = 0,
    WrongUsage = 2,
    BadData = 3,      // a waybill, template or data file that cannot be used
    OutputFailed = 4, // the printer or the output file failed
};

// One subcommand of parvel-batch ("waybill" …). Commands are registered by main(), in order.
class BatchCommand
{
public:
    virtual ~BatchCommand() = default;
    virtual QString name() const = 0;
    // Lines of the help text, below "parvel-batch --home DIR <name> ...".
    virtual QString usage() const = 0;
    // Runs with the arguments after the command's name; messages go to the context's stderr.
    virtual BatchExit run(BatchContext& context, const QStringList& arguments) = 0;
};

} // namespace parvel
