#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace parvel::csv {

// The text of a CSV file: UTF-8 (with or without byte-order mark) when the bytes are valid
// UTF-8, GBK otherwise.
QString decode(const QByteArray& bytes);
// The fields of each line. Fields in double quotes may hold commas, quotes ("") and line
// breaks; empty lines are left out.
QList<QStringList> parseRows(const QString& text);

} // namespace parvel::csv
