#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QList>
#include <QPair>
#include <QString>

namespace parvel::test {

// Writes an .xlsx workbook (with libxlsxwriter) whose sheets hold the given texts, in order,
// and returns its path; throws when it cannot be written.
QString writeWorkbook(const QString& path, const QList<QPair<QString, SheetRows>>& sheets);

} // namespace parvel::test
