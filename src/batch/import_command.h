#pragma once

#include "batch/batch_command.h"

namespace parvel {

// parvel-batch import FILE [--sheet N] [--template NAME]: imports a sheet of a workbook as the
// "Excel导入" window does, with the mapping remembered for its headers (or else the guessed one),
// every waybill or none.
class ImportCommand : public BatchCommand
{
public:
    QString name() const override { return QStringLiteral("import"); }
    QString usage() const override;
    BatchExit run(BatchContext& context, const QStringList& arguments) override;
};

} // namespace parvel
