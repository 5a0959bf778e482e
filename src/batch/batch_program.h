#pragma once

#include "batch/batch_command.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace parvel {

// parvel-batch's command line: global options (--home DIR, --help), then a command name and its
// arguments. Commands are added explicitly by main(); a new one needs only add().
class BatchProgram
{
public:
    void add(std::unique_ptr<BatchCommand> command);
    // `arguments` without the program name. Returns the exit status.
    int run(const QStringList& arguments);
    QString usage() const;

private:
    BatchCommand* find(const QString& name) const;

    std::vector<std::unique_ptr<BatchCommand>> m_commands;
};

} // namespace parvel
