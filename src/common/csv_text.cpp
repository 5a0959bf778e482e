#include "common/csv_text.h"

#include "common/gbk.h"
#include "common/text_helpers.h"

#include <QStringDecoder>

namespace parvel::csv {

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = gbk::decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return cleanInputText(text);
}

namespace {

// Walks the text line by line: `take` gets each line's fields (an empty line as no fields) and the
// line of the text it starts on. Returns the line of a quote that is never closed, 0 when none.
int scan(const QString& text, QChar separator, const std::function<void(QStringList&&, int)>& take)
{
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    int line = 1;
    int rowLine = 1;
    int quoteLine = 0;
    const auto endLine = [&] {
        if (any || !field.isEmpty())
            row << field;
        take(std::move(row), rowLine);
        row = QStringList();
        field.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool crlf =
            c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n');
        // A line ends at "\n", "\r\n" (counted at its "\n") or a lone "\r".
        const bool lineEnds = c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !crlf);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
            line += lineEnds;
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            quoteLine = line;
            any = true;
        } else if (c == separator) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (crlf)
                ++i;
            endLine();
            ++line;
            rowLine = line;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty())
        endLine();
    return quoted ? quoteLine : 0;
}

} // namespace

ParsedCsv parse(const QString& text)
{
    ParsedCsv parsed;
    parsed.unclosedQuoteLine = scan(text, QLatin1Char(','), [&parsed](QStringList&& fields, int line) {
        if (fields.isEmpty())
            return;
        parsed.rows << std::move(fields);
        parsed.lines << line;
    });
    return parsed;
}

QList<QStringList> parseRows(const QString& text)
{
    return parse(text).rows;
}

void forEachLine(const QString& text, QChar separator, const std::function<void(QStringList&& fields)>& take)
{
    scan(text, separator, [&take](QStringList&& fields, int) { take(std::move(fields)); });
}

} // namespace parvel::csv
