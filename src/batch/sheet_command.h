#pragma once

#include "batch/batch_command.h"

namespace parvel {

// parvel-batch sheet FILE [--sheet N]: writes a sheet of a workbook (the first by default) to
// stdout as CSV, with the texts the import grid shows. For users' scripts and for checking the
// readers against other programs.
class SheetCommand : public BatchCommand
{
public:
    QString name() const override { return QStringLiteral("sheet"); }
    QString usage() const override;
    BatchExit run(BatchContext& context, const QStringList& arguments) override;
};

} // namespace parvel
