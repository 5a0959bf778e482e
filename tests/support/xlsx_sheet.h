#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace parvel::test {

// The first sheet of an .xlsx file as its cells' texts, read straight from the zip and its XML,
// so a test sees what Excel would open.
struct XlsxSheet
{
    bool ok = false;
    QList<QStringList> rows;        // by row, then column; missing cells are empty
    QStringList nonTextCells;       // references of cells stored as numbers (or anything but text)
    QMap<int, double> columnWidths; // 0-based column -> width in characters
};

XlsxSheet readXlsxSheet(const QString& path);

} // namespace parvel::test
