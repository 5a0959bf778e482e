#pragma once

#include "spreadsheet/sheet_row.h"

#include <QByteArray>
#include <cstdio>

namespace parvel {

// Writes a sheet's rows as CSV text in UTF-8 (RFC 4180: fields with a comma, a quote or a line
// break in double quotes, quotes doubled, lines ending in CR LF), one line per sheet row from the
// sheet's first row: the rows without cells between two rows are empty lines.
class SheetCsvWriter
{
public:
    explicit SheetCsvWriter(std::FILE* out) : m_out(out) {}

    // False when the output failed.
    bool write(const SheetRow& row);
    bool flush() { return std::fflush(m_out) == 0 && !std::ferror(m_out); }

    static QByteArray line(const SheetRow& row);

private:
    std::FILE* m_out;
    int m_nextRow = 0;
};

} // namespace parvel
