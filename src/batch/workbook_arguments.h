#pragma once

#include "batch/batch_command.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace parvel {

class BatchContext;
class Spreadsheet;

// The arguments of the commands that read a workbook: "FILE [--sheet N]", and "[--template NAME]"
// where the command takes one.
struct WorkbookArguments
{
    QString path;
    int sheet = 1; // 1-based
    QString templateName;

    // Empty after telling the user what is wrong (with `usage`).
    static std::optional<WorkbookArguments> parse(const BatchContext& context, const QStringList& arguments,
                                                  const QString& usage, bool takesTemplate);
    // The workbook, checked to hold the sheet; empty after telling the user why not (*exit says how
    // the command ends).
    std::unique_ptr<Spreadsheet> open(const BatchContext& context, BatchExit* exit) const;
};

} // namespace parvel
