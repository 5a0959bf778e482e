/*
 * Reads the first worksheet of an .xlsx file without a spreadsheet library: libarchive unpacks the
 * zip into memory, then QXmlStreamReader walks sheet1.xml and resolves shared strings from
 * sharedStrings.xml. Cell texts are put on a grid by their references, column widths come from the
 * col elements, and cells not stored as text are listed by reference. A missing or unreadable file
 * gives an empty sheet with ok false.
 */
#include "xlsx_sheet.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>

namespace parvel::test {
namespace {

QHash<QString, QByteArray> zipEntries(const QString& path)
{
    QHash<QString, QByteArray> entries;
    archive* zip = archive_read_new();
    archive_read_support_format_zip(zip);
    // If the file cannot be opened as a zip, the result is empty and readXlsxSheet returns a sheet
    // with ok left false.
    if (archive_read_open_filename(zip, QFile::encodeName(path).constData(), 65536) == ARCHIVE_OK) {
        archive_entry* entry = nullptr;
        while (archive_read_next_header(zip, &entry) == ARCHIVE_OK) {
            QByteArray data;
            char buffer[65536];
            la_ssize_t read = 0;
            // Each entry is read in 64 KiB chunks until archive_read_data returns 0 at its end (or
            // a negative value on error).
            while ((read = archive_read_data(zip, buffer, sizeof buffer)) > 0)
                data.append(buffer, read);
            entries.insert(QString::fromUtf8(archive_entry_pathname(entry)), data);
        }
    }
    archive_read_free(zip);
    return entries;
}

// "AB12" -> 27 (0-based column).
int columnOf(const QString& reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isLetter())
            break;
        // Base-26 with A=1, so "AB" is 1*26+2 = 28 and the result is 27; "A1" gives 0. Reading
        // stops at the first digit.
        column = column * 26 + (c.toLatin1() - 'A' + 1);
    }
    return column - 1;
}

QStringList sharedStrings(const QByteArray& xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    QString current;
    while (!reader.atEnd()) {
        reader.readNext();
        // An si element can hold several t runs of rich text; they are joined into one string, and
        // its position in the list is the index cells refer to.
        if (reader.isStartElement() && reader.name() == QLatin1String("si"))
            current.clear();
        else if (reader.isStartElement() && reader.name() == QLatin1String("t"))
            current += reader.readElementText();
        else if (reader.isEndElement() && reader.name() == QLatin1String("si"))
            strings << current;
    }
    return strings;
}

void putCell(XlsxSheet& sheet, int row, int column, const QString& text)
{
    // Grows the grid with empty rows and cells as needed, so writing cell (2, 3) into an empty
    // sheet creates rows 0 to 2 and cells 0 to 3 of row 2.
    while (sheet.rows.size() <= row)
        sheet.rows << QStringList();
    QStringList& cells = sheet.rows[row];
    while (cells.size() <= column)
        cells << QString();
    cells[column] = text;
}

} // namespace

XlsxSheet readXlsxSheet(const QString& path)
{
    XlsxSheet sheet;
    const QHash<QString, QByteArray> entries = zipEntries(path);
    const QByteArray xml = entries.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    if (xml.isEmpty())
        return sheet;
    const QStringList shared = sharedStrings(entries.value(QStringLiteral("xl/sharedStrings.xml")));
    QXmlStreamReader reader(xml);
    int row = -1;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QLatin1String("col")) {
            const auto a = reader.attributes();
            // min and max are 1-based and inclusive, so min=2 max=3 sets the widths of columns 1
            // and 2.
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt();
                 ++c)
                sheet.columnWidths.insert(c - 1, a.value(QLatin1String("width")).toDouble());
        } else if (reader.name() == QLatin1String("row")) {
            // Row numbers in the file are 1-based; rewriting cell 0 with its own value makes sure
            // a row with no cells still takes a place in the grid.
            row = reader.attributes().value(QLatin1String("r")).toInt() - 1;
            putCell(sheet, row, 0, sheet.rows.value(row).value(0));
        } else if (reader.name() == QLatin1String("c")) {
            const QString reference = reader.attributes().value(QLatin1String("r")).toString();
            const QString type = reader.attributes().value(QLatin1String("t")).toString();
            QString text;
            // Collects the text of every v or t inside the cell, which covers plain values and
            // inline strings held in is/t.
            while (!(reader.isEndElement() && reader.name() == QLatin1String("c")) && !reader.atEnd()) {
                reader.readNext();
                if (reader.isStartElement() &&
                    (reader.name() == QLatin1String("v") || reader.name() == QLatin1String("t")))
                    text += reader.readElementText();
            }
            // For type "s" the value is an index into the shared strings; an index out of range
            // gives an empty text.
            if (type == QLatin1String("s"))
                text = shared.value(text.toInt());
            else if (type != QLatin1String("inlineStr") && type != QLatin1String("str"))
                sheet.nonTextCells << reference;
            putCell(sheet, row, columnOf(reference), text);
        }
    }
    // ok only says that the XML parsed without error; a sheet whose file held no sheet1.xml
    // returned earlier with ok false.
    sheet.ok = !reader.hasError();
    return sheet;
}

} // namespace parvel::test
