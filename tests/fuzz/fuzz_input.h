#pragma once

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace parvel::fuzz {

// The fuzzer's bytes as a file of the given suffix (readers that open a path).
inline QString writeInput(const uint8_t* data, size_t size, const char* suffix)
{
    static const QString path =
        QDir::tempPath() + QStringLiteral("/parvel-fuzz-%1.%2").arg(::getpid()).arg(QLatin1String(suffix));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// Reads every sheet of a workbook the way the import does; a refusal is a fine answer.
inline void readEverySheet(const Spreadsheet& book)
{
    const qsizetype sheets = book.sheetNames().size();
    for (qsizetype i = 0; i < sheets && i < 4; ++i) {
        try {
            qsizetype cells = 0;
            book.readRows(int(i), [&](SheetRow&& row) { cells += row.cells().size(); });
        } catch (const SpreadsheetError&) {
        }
    }
}

} // namespace parvel::fuzz
