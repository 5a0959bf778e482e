#include "common/csv_text.h"

#include "common/gbk.h"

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
    return text;
}

ParsedCsv parse(const QString& text)
{
    ParsedCsv parsed;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    int line = 1;
    int rowLine = 1;
    int quoteLine = 0;
    const auto endRow = [&] {
        if (any || !field.isEmpty()) {
            parsed.rows << (row << field);
            parsed.lines << rowLine;
        }
        row.clear();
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
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (crlf)
                ++i;
            endRow();
            ++line;
            rowLine = line;
        } else {
            field += c;
            any = true;
        }
    }
    endRow();
    if (quoted)
        parsed.unclosedQuoteLine = quoteLine;
    return parsed;
}

QList<QStringList> parseRows(const QString& text)
{
    return parse(text).rows;
}

} // namespace parvel::csv
