/*
 * Reads an Excel 2007 package with libarchive and turns its XML into rows. Construction walks the
 * zip once: the workbook, relationships and styles parts are read whole and parsed with
 * QXmlStreamReader after the walk. The shared strings part is parsed with expat as it unpacks, and
 * each worksheet part is only noted with the size its header declares. readRows opens the package
 * again, skips to one sheet's part and streams it through SheetScan, which asks cellText for each
 * cell's text and hands a row to the sink at each </row>. One unpack counter, starting from what
 * opening read, bounds every stream against the limit.
 */
#include "spreadsheet/xlsx_spreadsheet.h"

#include "spreadsheet/expat_scan.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <memory>
#include <string>

namespace parvel {
namespace {

// Fixed part names looked for in the package; apart from worksheets, every other entry is skipped
// without unpacking.
const QString kWorkbook = QStringLiteral("xl/workbook.xml");
const QString kWorkbookRelations = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kSharedStrings = QStringLiteral("xl/sharedStrings.xml");
const QString kStyles = QStringLiteral("xl/styles.xml");
// Stands in for an optional part the package leaves out.
const QByteArray kEmptyPart("<empty/>");
// The last 0-based row and column a sheet may name; a row or cell past them is damage.
constexpr int kLastRow = 1048575;
constexpr int kLastColumn = 16383;

// Every .xml entry under xl/worksheets/ counts as a sheet part, including ones no sheet entry
// points at.
bool isSheetPart(const QString& name)
{
    return name.startsWith(QLatin1String("xl/worksheets/")) && name.endsWith(QLatin1String(".xml"));
}

struct ArchiveCloser
{
    // Deleter so unique_ptr frees the archive reader.
    void operator()(archive* a) const { archive_read_free(a); }
};
using Archive = std::unique_ptr<archive, ArchiveCloser>;

[[noreturn]] void throwDamaged()
{
    throw SpreadsheetError(spreadsheet_message::damaged());
}

Archive openArchive(const QString& path)
{
    Archive zip(archive_read_new());
    // Only the zip format is enabled, and 1 << 16 is the read block size in bytes. Any failure to
    // open, a missing file included, is reported as damaged.
    archive_read_support_format_zip(zip.get());
    if (archive_read_open_filename(zip.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        throwDamaged();
    return zip;
}

QString entryName(archive_entry* entry)
{
    // The UTF-8 name when libarchive can give one, otherwise the name as stored.
    const char* utf8 = archive_entry_pathname_utf8(entry);
    return QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry));
}

// Unpacks the current entry block by block into `take`, counting the bytes into *unpacked;
// false when that passes `limit`.
template <class Take> bool unpackEntry(archive* zip, qint64 limit, qint64* unpacked, Take take)
{
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_data_block(zip, &block, &size, &offset)) == ARCHIVE_OK) {
        *unpacked += qint64(size);
        if (*unpacked > limit)
            return false;
        take(static_cast<const char*>(block), qsizetype(size));
    }
    // ARCHIVE_EOF is the only clean end; any other status that stops the loop, warnings included,
    // is damage.
    if (status != ARCHIVE_EOF)
        throwDamaged();
    return true;
}

// Column number (0-based) of a cell reference such as "AB12"; -1 when it has no letters or
// names a column past XFD.
int columnOfReference(QByteArrayView reference)
{
    // Letters count in base 26 with A as 1: for "AB12", A gives 1, then B gives 1 * 26 + 2 = 28,
    // '1' stops the loop, and 27 is returned. "XFD" gives 16384 - 1 = 16383, the last column;
    // "XFE" or any four letters give -1.
    int column = 0;
    int letters = 0;
    for (const char c : reference) {
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters == 0 || column - 1 > kLastColumn ? -1 : column - 1;
}

// A date cell ("d"): an ISO 8601 date-time such as "2024-03-05T14:22:10.000Z", shown as its
// style shows a date; with the time of day unless it is midnight.
QString isoDateText(const QString& text, const NumberFormat& format)
{
    // Text that Qt cannot read as an ISO date is shown as written.
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return text;
    // The writer's wall clock: Excel keeps no zone with a date.
    moment = QDateTime(moment.date(), moment.time());
    const QString day = moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = moment.time().toString(QStringLiteral("hh:mm:ss"));
    // A date style shows the day only and a time style the time only; any other look shows the
    // day, adding the time when it is not midnight.
    switch (format.look()) {
    case NumberFormat::Look::Date:
        return day;
    case NumberFormat::Look::Time:
        return time;
    default:
        return moment.time() == QTime(0, 0) ? day : day + QLatin1Char(' ') + time;
    }
}

// The texts of a shared strings part: each <si> is the text of its <t> elements (rich text runs
// included, phonetic runs left out). The strings in memory are counted against the unpack limit
// too: a part of millions of empty <si/> unpacks to little but would fill the memory with texts.
struct SharedStringsScan
{
    // Holds the same figure as the unpack limit, but counts the texts kept on a separate counter.
    explicit SharedStringsScan(qint64 limit) : memoryLimit(limit) {}

    qint64 memoryLimit;
    qint64 memory = 0;
    QStringList strings;
    // The UTF-8 bytes of the <si> being read, converted once at its end.
    std::string current;
    bool inItem = false;
    bool inText = false;
    // Depth of open <rPh> elements; a <t> inside any of them is not captured.
    int phonetic = 0;

    void start(const char* name, const XML_Char**)
    {
        // A new <si> clears the text and the phonetic depth, so nothing from the item before leaks
        // into it.
        if (std::strcmp(name, "si") == 0) {
            inItem = true;
            phonetic = 0;
            current.clear();
        } else if (std::strcmp(name, "rPh") == 0) {
            ++phonetic;
        } else if (inItem && phonetic == 0 && std::strcmp(name, "t") == 0) {
            inText = true;
        }
    }
    void end(const char* name)
    {
        if (std::strcmp(name, "t") == 0) {
            inText = false;
        } else if (std::strcmp(name, "rPh") == 0) {
            --phonetic;
        } else if (std::strcmp(name, "si") == 0) {
            inItem = false;
            // Each </si> adds one string, even an empty one, so positions match the indexes that
            // "s" cells give.
            strings << QString::fromUtf8(current.data(), qsizetype(current.size()));
            // The estimate is two QString objects per string plus two bytes per UTF-16 unit, so a
            // ten-letter string adds 2 * sizeof(QString) + 20.
            memory += qint64(2 * sizeof(QString)) + strings.last().size() * 2;
            if (memory > memoryLimit)
                throw SpreadsheetError(spreadsheet_message::tooLarge(memoryLimit >> 20));
        }
    }
    void text(const char* bytes, int length)
    {
        if (inText)
            current.append(bytes, size_t(length));
    }
};

// The cells of a worksheet part, handed on row by row as the texts a user sees. Only the cells
// are kept, never the coordinates between them.
struct SheetScan
{
    SheetScan(const XlsxSpreadsheet& reader, const Spreadsheet::RowSink& rowSink)
        : book(reader), sink(rowSink)
    {
    }

    // book and sink are references, so the scan must not outlive the spreadsheet or the caller's
    // sink.
    const XlsxSpreadsheet& book;
    const Spreadsheet::RowSink& sink;
    // The row being built; it is replaced after it is handed on.
    SheetRow row;
    bool inRow = false;
    // The last row and column seen, so an element without r takes the next number.
    int rowNumber = -1;
    int columnNumber = -1;
    // The type, style and captured value of the current <c>.
    std::string type;
    int style = 0;
    std::string value;
    // inInline marks an <is> inline string; capturing is on only inside <v>, or inside an inline
    // <t> outside phonetic runs.
    bool inInline = false;
    bool capturing = false;
    int phonetic = 0;

    void start(const char* name, const XML_Char** attributes)
    {
        if (std::strcmp(name, "c") == 0)
            startCell(attributes);
        else if (std::strcmp(name, "v") == 0) {
            value.clear();
            capturing = true;
        } else if (std::strcmp(name, "is") == 0) {
            value.clear();
            inInline = true;
            phonetic = 0;
        } else if (inInline && std::strcmp(name, "rPh") == 0)
            ++phonetic;
        else if (inInline && phonetic == 0 && std::strcmp(name, "t") == 0)
            capturing = true;
        else if (std::strcmp(name, "row") == 0)
            startRow(attributes);
    }
    void end(const char* name)
    {
        // Any </t> or </v> stops capturing.
        if (std::strcmp(name, "v") == 0 || std::strcmp(name, "t") == 0)
            capturing = false;
        else if (std::strcmp(name, "rPh") == 0)
            --phonetic;
        else if (std::strcmp(name, "is") == 0)
            inInline = false;
        else if (std::strcmp(name, "c") == 0)
            endCell();
        else if (std::strcmp(name, "row") == 0)
            endRow();
    }
    void text(const char* bytes, int length)
    {
        if (capturing)
            value.append(bytes, size_t(length));
    }

    void startRow(const XML_Char** attributes)
    {
        // A <row> inside another row is damage.
        if (inRow)
            throwDamaged();
        const QByteArrayView r = ExpatScan<SheetScan>::attribute(attributes, "r");
        bool ok = true;
        // r is 1-based, so r="5" gives row 4; without r the row follows the last one, so a first
        // unnumbered row is 0. A non-number, or a row past kLastRow, is damage.
        rowNumber = r.isEmpty() ? rowNumber + 1 : r.toInt(&ok) - 1;
        if (!ok || rowNumber < 0 || rowNumber > kLastRow)
            throwDamaged();
        row = SheetRow(rowNumber);
        inRow = true;
        // Reset so that a first cell without r lands in column 0.
        columnNumber = -1;
    }
    void endRow()
    {
        inRow = false;
        // A row with no cells is not handed on; the moved-from row is replaced by a fresh
        // SheetRow.
        if (!row.isEmpty())
            sink(std::move(row));
        row = SheetRow();
    }
    void startCell(const XML_Char** attributes)
    {
        // A cell belongs to a row; one outside any row has no place in the sheet.
        if (!inRow)
            throwDamaged();
        const QByteArrayView r = ExpatScan<SheetScan>::attribute(attributes, "r");
        // Without r a cell takes the next column; with r only its letters decide, and the digits
        // are not checked against the row.
        columnNumber = r.isEmpty() ? columnNumber + 1 : columnOfReference(r);
        if (columnNumber < 0 || columnNumber > kLastColumn)
            throwDamaged();
        const QByteArrayView t = ExpatScan<SheetScan>::attribute(attributes, "t");
        // Copied into a std::string the scan owns, so endCell does not depend on the attribute
        // views.
        type.assign(t.data(), size_t(t.size()));
        // A missing or non-numeric s reads as 0 through toInt, the first style.
        style = ExpatScan<SheetScan>::attribute(attributes, "s").toInt();
        value.clear();
    }
    void endCell()
    {
        // A cell with no <v> or <is> reaches cellText with an empty value.
        bool lostDigits = false;
        const QString text =
            book.cellText(QByteArrayView(type.data(), qsizetype(type.size())), style, value, &lostDigits);
        row.setCell(columnNumber, text, lostDigits);
    }
};

} // namespace

XlsxSpreadsheet::XlsxSpreadsheet(const QString& path, qint64 unpackedLimit)
    : m_path(path), m_unpackedLimit(unpackedLimit)
{
    // The package is read at construction, so sheetNames() is ready at once and a bad package
    // throws here.
    unpack();
}

void XlsxSpreadsheet::throwTooLarge() const
{
    // >> 20 turns the byte limit into megabytes: the default 512 << 20 shows as 512.
    throw SpreadsheetError(spreadsheet_message::tooLarge(m_unpackedLimit >> 20));
}

QByteArray XlsxSpreadsheet::readPart(archive* zip)
{
    QByteArray bytes;
    // Every part read on opening adds to m_unpacked.
    if (!unpackEntry(zip, m_unpackedLimit, &m_unpacked,
                     [&](const char* block, qsizetype size) { bytes.append(block, size); }))
        throwTooLarge();
    return bytes;
}

void XlsxSpreadsheet::unpack()
{
    Archive zip = openArchive(m_path);
    QByteArray workbook;
    QByteArray relations = kEmptyPart;
    QByteArray styles = kEmptyPart;
    // The largest size any worksheet header declares; the biggest sheet must fit beside what
    // opening read.
    qint64 sheetBytes = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
        const QString name = entryName(entry);
        const bool sheet = isSheetPart(name);
        if (!sheet && name != kWorkbook && name != kWorkbookRelations && name != kSharedStrings &&
            name != kStyles)
            continue;
        // Encryption is checked only on the parts this reader needs.
        if (archive_entry_is_encrypted(entry))
            throw SpreadsheetError(spreadsheet_message::passwordProtected());
        if (sheet) {
            // Read when it is wanted; the size its header gives counts now, its bytes as they come.
            const qint64 declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
            m_partSizes.insert(name, declared);
            sheetBytes = qMax(sheetBytes, declared);
        } else if (name == kSharedStrings) {
            readSharedStrings(zip.get());
        } else {
            (name == kWorkbook ? workbook : name == kStyles ? styles : relations) = readPart(zip.get());
        }
        // For example, with a 512 MiB limit, 100 MiB read so far and a sheet declaring 450 MiB,
        // 550 passes 512 and opening stops. The check runs after every entry, so the entry order
        // does not matter.
        if (m_unpacked + sheetBytes > m_unpackedLimit)
            throwTooLarge();
    }
    // A missing or empty workbook part is damage; relationships and styles may be missing and then
    // stay kEmptyPart.
    if (status != ARCHIVE_EOF || workbook.isEmpty())
        throwDamaged();
    // Parsed after the walk because zip entries may come in any order; the relationships must be
    // known before sheets are matched.
    readWorkbook(workbook, relations);
    readStyles(styles);
}

void XlsxSpreadsheet::readWorkbook(const QByteArray& workbook, const QByteArray& relationsPart)
{
    QHash<QString, QString> targets;
    QXmlStreamReader relations(relationsPart);
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == QLatin1String("Relationship")) {
            const auto attributes = relations.attributes();
            QString target = attributes.value(QLatin1String("Target")).toString();
            // "/xl/worksheets/sheet1.xml" loses its slash; "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
        }
    }
    if (relations.hasError())
        throwDamaged();
    QXmlStreamReader xml(workbook);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView flag = xml.attributes().value(QLatin1String("date1904"));
            // The 1904 flag is set only by "1" or "true".
            m_date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            const auto attributes = xml.attributes();
            QString id;
            // Matched by local name, so r:id is found whatever prefix the package gives its
            // namespace.
            for (const auto& attribute : attributes)
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            m_sheetNames << attributes.value(QLatin1String("name")).toString();
            // An id with no relationship gives an empty part name, which readRows rejects as
            // damaged. Both lists grow together in workbook order.
            m_sheetParts << targets.value(id);
        }
    }
    if (xml.hasError())
        throwDamaged();
}

void XlsxSpreadsheet::readSharedStrings(archive* zip)
{
    SharedStringsScan strings(m_unpackedLimit);
    ExpatScan<SharedStringsScan> scan(strings);
    bool wellFormed = true;
    // Once the parser reports bad XML, no more blocks are fed, but the entry is still unpacked and
    // counted to its end.
    if (!unpackEntry(zip, m_unpackedLimit, &m_unpacked, [&](const char* block, qsizetype size) {
            wellFormed = wellFormed && scan.feed(block, size);
        }))
        throwTooLarge();
    // A failed feed or a failed finish() is damage.
    if (!wellFormed || !scan.finish())
        throwDamaged();
    // The strings are stored only after the whole part has parsed.
    m_sharedStrings = std::move(strings.strings);
}

void XlsxSpreadsheet::readStyles(const QByteArray& styles)
{
    QHash<int, QString> customFormats;
    QXmlStreamReader xml(styles);
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Tested before the start-element check so that leaving <cellXfs> is seen.
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        // numFmt entries are collected by id, and each xf is resolved as it is read against the
        // entries met so far.
        if (xml.name() == QLatin1String("numFmt")) {
            customFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                 attributes.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            m_styles << NumberFormat::of(id, customFormats.value(id));
        }
    }
    if (xml.hasError())
        throwDamaged();
}

QString XlsxSpreadsheet::cellText(QByteArrayView type, int style, const std::string& value,
                                  bool* lostDigits) const
{
    *lostDigits = false;
    // For "s" the value is an index: a non-number or an index out of range is damage.
    if (type == "s") {
        bool ok = false;
        const int index = QByteArrayView(value.data(), qsizetype(value.size())).toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            throwDamaged();
        return m_sharedStrings.at(index);
    }
    const QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
    // Only "1" reads as TRUE; anything else is FALSE.
    if (type == "b")
        return text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == "d")
        return isoDateText(text, style >= 0 && style < m_styles.size() ? m_styles.at(style) : NumberFormat());
    if (!type.isEmpty() && type != "n")
        return text; // inline and formula strings, errors
    // An empty value passes through as empty text.
    if (text.isEmpty())
        return text;
    bool ok = false;
    const double number = text.toDouble(&ok);
    // A value that is not a number is shown as written.
    if (!ok)
        return text;
    // For example, s = 7 with five styles uses the default format.
    const NumberFormat format = style >= 0 && style < m_styles.size() ? m_styles.at(style) : NumberFormat();
    return format.text(number, m_date1904, lostDigits);
}

void XlsxSpreadsheet::readRows(int index, const RowSink& sink) const
{
    // The part must be a worksheet entry seen on opening.
    if (index < 0 || index >= m_sheetParts.size() || !m_partSizes.contains(m_sheetParts.at(index)))
        throwDamaged();
    const QString part = m_sheetParts.at(index);
    // A fresh archive on each call, since libarchive reads entries forward only; headers before
    // the part are skipped without unpacking.
    Archive zip = openArchive(m_path);
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK && entryName(entry) != part) {
    }
    // Any status other than OK means the part was not reached or a header failed.
    if (status != ARCHIVE_OK)
        throwDamaged();
    SheetScan cells(*this, sink);
    ExpatScan<SheetScan> scan(cells);
    // A local count starting from what opening read, so each sheet is bounded together with the
    // parts it needs, and separate calls do not add up.
    qint64 unpacked = m_unpacked;
    bool wellFormed = true;
    if (!unpackEntry(zip.get(), m_unpackedLimit, &unpacked, [&](const char* block, qsizetype size) {
            wellFormed = wellFormed && scan.feed(block, size);
        }))
        throwTooLarge();
    // Rows already handed to the sink stay with the caller even when the part later proves
    // malformed.
    if (!wellFormed || !scan.finish())
        throwDamaged();
}

} // namespace parvel
