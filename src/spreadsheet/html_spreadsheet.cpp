/*
 * Turns an HTML page into sheets: the constructor parses it with libxml2's forgiving HTML parser,
 * finds the outermost tables and converts each into a list of SheetRow, which readRows replays. A
 * row's number is its place among the table's rows, so rows without text leave gaps. Rowspans from
 * above are tracked as Span entries while a table is converted.
 */
#include "spreadsheet/html_spreadsheet.h"

#include "common/csv_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFileInfo>
#include <cstring>
#include <libxml/HTMLparser.h>
#include <libxml/tree.h>
#include <memory>

namespace parvel {
namespace {

// Excel's limits: a span past them is damage, not a reason to fill memory.
constexpr int kLastRow = 1048575;
constexpr int kLastColumn = 16383;

bool isElement(const xmlNode* node, const char* name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrcasecmp(node->name, BAD_CAST name) == 0;
}

// Missing means 1; text that is not a number reads as 0 and is raised to 1; more than kLastColumn
// + 1 is cut to it. The copy xmlGetProp returns must be freed.
int spanOf(const xmlNode* cell, const char* name)
{
    xmlChar* value = xmlGetProp(cell, BAD_CAST name);
    if (!value)
        return 1;
    const int span =
        qBound(1, QByteArray(reinterpret_cast<const char*>(value)).trimmed().toInt(), kLastColumn + 1);
    xmlFree(value);
    return span;
}

// The text of a cell as a browser shows it: blanks and line ends collapse to one blank, <br>
// breaks the line, and the ends are trimmed.
void collectText(const xmlNode* node, QString& text)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            text += QString::fromUtf8(reinterpret_cast<const char*>(child->content));
        } else if (isElement(child, "br")) {
            text += QChar(QChar::LineSeparator);
        } else if (child->type == XML_ELEMENT_NODE && !isElement(child, "script") &&
                   !isElement(child, "style") && !isElement(child, "table")) {
            collectText(child, text);
        }
    }
}

QString cellText(const xmlNode* cell)
{
    QString raw;
    collectText(cell, raw);
    QString text;
    bool blank = false;
    for (const QChar c : std::as_const(raw)) {
        if (c == QChar(QChar::LineSeparator)) {
            // Pending blanks are dropped at a break, and the chop also removes spaces that came
            // from no-break spaces, so "a&nbsp;<br> b" gives "a\nb".
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            text += QLatin1Char('\n');
            blank = false;
        } else if (c.isSpace() && c != QChar(QChar::Nbsp)) {
            blank = true;
        } else {
            if (blank && !text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
                text += QLatin1Char(' ');
            blank = false;
            text += c == QChar(QChar::Nbsp) ? QLatin1Char(' ') : c;
        }
    }
    return text.trimmed();
}

// The rows of a table (those in <thead>, <tbody> and <tfoot> too, not those of tables inside it).
void collectRows(const xmlNode* node, QList<const xmlNode*>& rows)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (isElement(child, "tr"))
            rows << child;
        else if (isElement(child, "thead") || isElement(child, "tbody") || isElement(child, "tfoot"))
            collectRows(child, rows);
    }
}

// Columns a cell spanning rows above still covers: first and last column, last row.
struct Span
{
    int first;
    int last;
    int untilRow;
};

QList<SheetRow> tableRows(const xmlNode* table)
{
    QList<const xmlNode*> trs;
    collectRows(table, trs);
    QList<SheetRow> rows;
    QList<Span> spans;
    for (qsizetype r = 0; r < trs.size() && r <= kLastRow; ++r) {
        // A span whose last row is above this one no longer covers anything.
        spans.removeIf([r](const Span& span) { return span.untilRow < r; });
        SheetRow row{int(r)};
        int column = 0;
        const auto skipCovered = [&] {
            // Repeats until no span moves the column, since leaving one span can land in another
            // listed before it: with spans 2..3 then 0..1, column 0 goes to 2, then to 4.
            for (bool moved = true; moved;) {
                moved = false;
                for (const Span& span : std::as_const(spans))
                    if (column >= span.first && column <= span.last) {
                        column = span.last + 1;
                        moved = true;
                    }
            }
        };
        for (const xmlNode* cell = trs.at(r)->children; cell; cell = cell->next) {
            if (!isElement(cell, "td") && !isElement(cell, "th"))
                continue;
            skipCovered();
            if (column > kLastColumn)
                throw SpreadsheetError(spreadsheet_message::damaged());
            row.setCell(column, cellText(cell));
            // The span is cut to the columns left, so column + columns - 1 never passes
            // kLastColumn.
            const int columns = qMin(spanOf(cell, "colspan"), kLastColumn + 1 - column);
            // Rows below this one that the cell also covers: rowspan 3 in row 5 covers rows 6 and
            // 7, so untilRow is 7.
            const int rowsDown = qMin(spanOf(cell, "rowspan"), kLastRow + 1) - 1;
            if (rowsDown > 0)
                spans.append({column, column + columns - 1, int(r) + rowsDown});
            column += columns;
        }
        if (!row.isEmpty())
            rows << row;
    }
    return rows;
}

void collectTables(const xmlNode* node, QList<const xmlNode*>& tables)
{
    for (const xmlNode* child = node->children; child; child = child->next) {
        if (isElement(child, "table"))
            tables << child; // tables inside a cell are part of that cell, not sheets of their own
        else if (child->type == XML_ELEMENT_NODE)
            collectTables(child, tables);
    }
}

// Deleter so the parsed document is freed however the constructor leaves, including when tableRows
// throws.
struct DocumentFree
{
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

} // namespace

bool HtmlSpreadsheet::looksLikeHtml(const QByteArray& head)
{
    // Only the first 4096 bytes are looked at, in lower case, and a marker anywhere in them
    // counts.
    const QByteArray text = head.left(4096).toLower();
    return text.contains("<html") || text.contains("<table") || text.contains("<!doctype html");
}

HtmlSpreadsheet::HtmlSpreadsheet(const QString& path, const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        throw SpreadsheetError(spreadsheet_message::damaged());
    // The text is decoded first and handed on as UTF-8, the encoding the parser is told to use;
    // htmlReadMemory takes an int size, so at most INT_MAX bytes are passed.
    const QByteArray utf8 = csv::decode(bytes).toUtf8();
    std::unique_ptr<xmlDoc, DocumentFree> document(
        htmlReadMemory(utf8.constData(), int(qMin<qsizetype>(utf8.size(), INT_MAX)), nullptr, "UTF-8",
                       HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                           HTML_PARSE_COMPACT));
    // With recovery on, broken markup still gives a tree; with no document or root no tables are
    // found and the constructor throws below.
    const xmlNode* root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    QList<const xmlNode*> tables;
    if (root)
        collectTables(root, tables);
    const QString name = QFileInfo(path).completeBaseName();
    for (const xmlNode* table : std::as_const(tables)) {
        m_tables << tableRows(table);
        // The first table is named after the file, later ones "name(2)", "name(3)" and so on; a
        // table with no text rows is still a sheet.
        m_names << (m_tables.size() == 1 ? name : QStringLiteral("%1(%2)").arg(name).arg(m_tables.size()));
    }
    if (m_tables.isEmpty())
        throw SpreadsheetError(spreadsheet_message::damaged());
}

void HtmlSpreadsheet::readRows(int index, const RowSink& sink) const
{
    if (index < 0 || index >= m_tables.size())
        throw SpreadsheetError(spreadsheet_message::damaged());
    // Rows are copied out, so the stored table stays for later reads.
    for (SheetRow row : m_tables.at(index))
        sink(std::move(row));
}

} // namespace parvel
