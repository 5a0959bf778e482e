#pragma once

#include "spreadsheet/spreadsheet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace parvel::test {

// A sheet as a grid of texts: row by row from the sheet's first, missing cells empty.
using TextRows = QList<QStringList>;

// Writes an .xlsx workbook (with libxlsxwriter) whose sheets hold the given texts, in order,
// and returns its path; throws when it cannot be written.
QString writeWorkbook(const QString& path, const QList<QPair<QString, TextRows>>& sheets);

// The rows of a grid of texts as a reader gives them (rows numbered from 0, empty ones left out).
SheetRows sheetRows(const TextRows& texts);
// The rows a reader gave as a grid: each at its place in the sheet, the rows between empty.
TextRows textRows(const SheetRows& rows);

} // namespace parvel::test
