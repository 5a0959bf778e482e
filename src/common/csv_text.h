#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace parvel::csv {

// The text of a CSV file: UTF-8 (with or without byte-order mark) when the bytes are valid
// UTF-8, GBK otherwise.
QString decode(const QByteArray& bytes);
// The rows of a CSV text with the line of the text each row starts on (from 1), and the line of
// a quote that opens a field and is never closed (0 when every quote is closed; the rest of the
// text after it is then the last field).
struct ParsedCsv
{
    QList<QStringList> rows;
    QList<int> lines;
    int unclosedQuoteLine = 0;
};

// The fields of each line. Fields in double quotes may hold commas, quotes ("") and line
// breaks; empty lines are left out.
ParsedCsv parse(const QString& text);
QList<QStringList> parseRows(const QString& text);
// Hands each line's fields to `take` as they are read, an empty line as no fields; `separator`
// is ',' or, for tab-separated text, '\t'.
void forEachLine(const QString& text, QChar separator, const std::function<void(QStringList&& fields)>& take);

} // namespace parvel::csv
