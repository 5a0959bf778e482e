#pragma once

#include "batch/batch_command.h"

namespace parvel {

// parvel-batch address: recognises pasted order texts for scripts. Reads one JSON string literal
// per line on stdin and writes one JSON object per line on stdout, in the same order; nothing
// else goes to stdout. The smart mode (the default) reads the home's province/city/district
// table once; the positional mode splits the text by position and needs no database.
class AddressCommand : public BatchCommand
{
public:
    QString name() const override { return QStringLiteral("address"); }
    QString usage() const override;
    BatchExit run(BatchContext& context, const QStringList& arguments) override;
};

} // namespace parvel
