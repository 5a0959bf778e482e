#include "spreadsheet/xlsx_spreadsheet.h"

#include "spreadsheet/cell_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>
#include <cmath>
#include <cstring>
#include <exception>
#include <expat.h>
#include <memory>
#include <string>

namespace parvel {
namespace {

const QString kWorkbook = QStringLiteral("xl/workbook.xml");
const QString kWorkbookRelations = QStringLiteral("xl/_rels/workbook.xml.rels");
const QString kSharedStrings = QStringLiteral("xl/sharedStrings.xml");
const QString kStyles = QStringLiteral("xl/styles.xml");
// Stands in for an optional part the package leaves out.
const QByteArray kEmptyPart("<empty/>");

bool isWantedPart(const QString& name)
{
    return name == kWorkbook || name == kWorkbookRelations || name == kSharedStrings || name == kStyles ||
           (name.startsWith(QLatin1String("xl/worksheets/")) && name.endsWith(QLatin1String(".xml")));
}

struct ArchiveCloser
{
    void operator()(archive* a) const { archive_read_free(a); }
};

// The attribute `name` of an expat start tag; empty when absent.
QByteArrayView attribute(const XML_Char** attributes, const char* name)
{
    for (; attributes[0]; attributes += 2)
        if (std::strcmp(attributes[0], name) == 0)
            return QByteArrayView(attributes[1]);
    return {};
}

// Column number (0-based) of a cell reference such as "AB12"; -1 when it has no letters.
int columnOfReference(QByteArrayView reference)
{
    int column = 0;
    int letters = 0;
    for (const char c : reference) {
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else
            break;
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// The expat callbacks of a scan, handed on to its handler.
template <class Handler> struct ExpatScan
{
    Handler* handler;
    XML_Parser parser;
    std::exception_ptr failure;

    static const char* localName(const XML_Char* name)
    {
        const char* separator = std::strrchr(name, '\x01');
        return separator ? separator + 1 : name;
    }
    template <class Call> static void guarded(void* data, Call call)
    {
        auto* scan = static_cast<ExpatScan*>(data);
        if (scan->failure)
            return;
        try {
            call(*scan->handler);
        } catch (...) {
            scan->failure = std::current_exception();
            XML_StopParser(scan->parser, XML_FALSE);
        }
    }
    static void start(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        guarded(data, [&](Handler& h) { h.start(localName(name), attributes); });
    }
    static void end(void* data, const XML_Char* name)
    {
        guarded(data, [&](Handler& h) { h.end(localName(name)); });
    }
    static void text(void* data, const XML_Char* bytes, int length)
    {
        guarded(data, [&](Handler& h) { h.text(bytes, length); });
    }
};

// Runs expat over one XML part and hands the handler's start(name, attributes), end(name) and
// text(bytes) the elements' local names (namespace prefixes dropped). The big parts of a workbook
// (sheets, shared strings) go through here: QXmlStreamReader's QString per token costs more than
// the rest of the reading. An exception a handler throws stops the scan and is thrown again here.
template <class Handler> bool scanXml(const QByteArray& part, Handler& handler)
{
    using Scan = ExpatScan<Handler>;
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(
        XML_ParserCreateNS(nullptr, '\x01'), &XML_ParserFree);
    if (!parser)
        throw std::bad_alloc();
    Scan scan{&handler, parser.get(), {}};
    XML_SetUserData(parser.get(), &scan);
    XML_SetElementHandler(parser.get(), &Scan::start, &Scan::end);
    XML_SetCharacterDataHandler(parser.get(), &Scan::text);
    bool ok = true;
    constexpr qsizetype kBlock = 1 << 24;
    for (qsizetype at = 0; ok && at < part.size(); at += kBlock) {
        const qsizetype length = qMin(kBlock, part.size() - at);
        ok = XML_Parse(parser.get(), part.constData() + at, int(length), XML_FALSE) == XML_STATUS_OK;
    }
    ok = ok && XML_Parse(parser.get(), nullptr, 0, XML_TRUE) == XML_STATUS_OK;
    if (scan.failure)
        std::rethrow_exception(scan.failure);
    return ok;
}

// The texts of a shared strings part: each <si> is the text of its <t> elements (rich text runs
// included, phonetic runs left out).
struct SharedStringsScan
{
    QStringList strings;
    std::string current;
    bool inItem = false;
    bool inText = false;
    int phonetic = 0;

    void start(const char* name, const XML_Char**)
    {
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
            strings << QString::fromUtf8(current.data(), qsizetype(current.size()));
        }
    }
    void text(const char* bytes, int length)
    {
        if (inText)
            current.append(bytes, size_t(length));
    }
};

// Whether a number format shows a date, a time or both: the letters outside quoted text,
// brackets and escapes decide.
QString formatLetters(const QString& code)
{
    QString letters;
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('['))
            ++bracket;
        else if (c == QLatin1Char(']'))
            bracket = qMax(0, bracket - 1);
        else if (bracket == 0)
            letters += c.toLower();
    }
    return letters;
}

void throwDamaged()
{
    throw SpreadsheetError(spreadsheet_message::damaged());
}

} // namespace

XlsxSpreadsheet::XlsxSpreadsheet(const QString& path, qint64 unpackedLimit)
{
    unpack(path, unpackedLimit);
    if (!m_parts.contains(kWorkbook))
        throwDamaged();
    readWorkbook();
    readSharedStrings();
    readStyles();
}

void XlsxSpreadsheet::unpack(const QString& path, qint64 unpackedLimit)
{
    std::unique_ptr<archive, ArchiveCloser> zip(archive_read_new());
    archive_read_support_format_zip(zip.get());
    if (archive_read_open_filename(zip.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        throwDamaged();
    qint64 unpacked = 0;
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(zip.get(), &entry)) == ARCHIVE_OK) {
        const QString name =
            QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                 : archive_entry_pathname(entry));
        if (!isWantedPart(name))
            continue;
        if (archive_entry_is_encrypted(entry))
            throw SpreadsheetError(spreadsheet_message::passwordProtected());
        QByteArray bytes;
        const la_int64_t declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        if (declared > 0 && unpacked + declared <= unpackedLimit)
            bytes.reserve(qsizetype(declared));
        char buffer[1 << 16];
        la_ssize_t got = 0;
        while ((got = archive_read_data(zip.get(), buffer, sizeof buffer)) > 0) {
            unpacked += got;
            if (unpacked > unpackedLimit)
                throw SpreadsheetError(spreadsheet_message::tooLarge(unpackedLimit >> 20));
            bytes.append(buffer, got);
        }
        if (got < 0)
            throwDamaged();
        m_parts.insert(name, bytes);
    }
    if (status != ARCHIVE_EOF)
        throwDamaged();
}

void XlsxSpreadsheet::readWorkbook()
{
    QHash<QString, QString> targets;
    QXmlStreamReader relations(m_parts.value(kWorkbookRelations, kEmptyPart));
    while (!relations.atEnd()) {
        relations.readNext();
        if (relations.isStartElement() && relations.name() == QLatin1String("Relationship")) {
            const auto attributes = relations.attributes();
            QString target = attributes.value(QLatin1String("Target")).toString();
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
        }
    }
    if (relations.hasError())
        throwDamaged();
    QXmlStreamReader xml(m_parts.value(kWorkbook));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView flag = xml.attributes().value(QLatin1String("date1904"));
            m_date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            const auto attributes = xml.attributes();
            QString id;
            for (const auto& attribute : attributes)
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            m_sheetNames << attributes.value(QLatin1String("name")).toString();
            m_sheetParts << targets.value(id);
        }
    }
    if (xml.hasError())
        throwDamaged();
}

void XlsxSpreadsheet::readSharedStrings()
{
    SharedStringsScan scan;
    if (!scanXml(m_parts.value(kSharedStrings, kEmptyPart), scan))
        throwDamaged();
    m_sharedStrings = std::move(scan.strings);
}

void XlsxSpreadsheet::readStyles()
{
    QHash<int, QString> customFormats;
    QXmlStreamReader xml(m_parts.value(kStyles, kEmptyPart));
    bool inCellFormats = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            customFormats.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                                 attributes.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            inCellFormats = true;
        } else if (inCellFormats && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            CellStyle style;
            if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
                style.look = NumberLook::Date;
            else if (id == 22)
                style.look = NumberLook::DateTime;
            else if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
                style.look = NumberLook::Time;
            else if (customFormats.contains(id)) {
                const QString code = customFormats.value(id);
                static const QRegularExpression zeros(QStringLiteral("^0+$"));
                const QString letters = formatLetters(code);
                const bool date = letters.contains(QLatin1Char('y')) || letters.contains(QLatin1Char('d'));
                const bool time = letters.contains(QLatin1Char('h')) || letters.contains(QLatin1Char('s'));
                if (date)
                    style.look = time ? NumberLook::DateTime : NumberLook::Date;
                else if (time)
                    style.look = NumberLook::Time;
                else if (zeros.match(code).hasMatch() && code.size() > 1) {
                    style.look = NumberLook::ZeroPadded;
                    style.digits = int(code.size());
                }
            }
            m_styles << style;
        }
    }
    if (xml.hasError())
        throwDamaged();
}

QString XlsxSpreadsheet::cellText(QByteArrayView type, int style, const std::string& value) const
{
    if (type == "s") {
        bool ok = false;
        const int index = QByteArrayView(value.data(), qsizetype(value.size())).toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            throwDamaged();
        return m_sharedStrings.at(index);
    }
    const QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
    if (type == "b")
        return text == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (!type.isEmpty() && type != "n")
        return text; // inline and formula strings, errors
    if (text.isEmpty())
        return text;
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok)
        return text;
    const CellStyle look = style >= 0 && style < m_styles.size() ? m_styles.at(style) : CellStyle{};
    switch (look.look) {
    case NumberLook::Date:
        return cell_text::dateSerial(number, m_date1904, false, false);
    case NumberLook::DateTime:
        return cell_text::dateSerial(number, m_date1904, number != std::floor(number), false);
    case NumberLook::Time:
        return cell_text::dateSerial(number, m_date1904, false, true);
    case NumberLook::ZeroPadded:
        return cell_text::zeroPadded(number, look.digits);
    case NumberLook::General:
        break;
    }
    return cell_text::number(number);
}

// The cells of a worksheet part, row by row, as the texts a user sees.
struct XlsxSpreadsheet::SheetScan
{
    const XlsxSpreadsheet& book;
    SheetRows rows;
    int rowNumber = -1;
    int columnNumber = -1;
    int width = 0;
    std::string type;
    int style = 0;
    std::string value;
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
        else if (std::strcmp(name, "dimension") == 0)
            reserve(attribute(attributes, "ref"));
    }
    void end(const char* name)
    {
        if (std::strcmp(name, "v") == 0 || std::strcmp(name, "t") == 0)
            capturing = false;
        else if (std::strcmp(name, "rPh") == 0)
            --phonetic;
        else if (std::strcmp(name, "is") == 0)
            inInline = false;
        else if (std::strcmp(name, "c") == 0)
            endCell();
    }
    void text(const char* bytes, int length)
    {
        if (capturing)
            value.append(bytes, size_t(length));
    }

    // "A1:L100001": room for the rows and columns the sheet says it uses.
    void reserve(QByteArrayView ref)
    {
        const QByteArray whole = ref.toByteArray();
        const QByteArray last = whole.mid(whole.indexOf(':') + 1);
        qsizetype digits = 0;
        while (digits < last.size() && !(last.at(digits) >= '0' && last.at(digits) <= '9'))
            ++digits;
        rows.reserve(qBound(0, last.mid(digits).toInt(), 1 << 20));
        width = qBound(0, columnOfReference(last) + 1, 256);
    }
    void startRow(const XML_Char** attributes)
    {
        const QByteArrayView r = attribute(attributes, "r");
        rowNumber = r.isEmpty() ? rowNumber + 1 : r.toInt() - 1;
        columnNumber = -1;
        if (rowNumber < 0 || rowNumber > 1048575)
            throwDamaged();
    }
    void startCell(const XML_Char** attributes)
    {
        const QByteArrayView r = attribute(attributes, "r");
        columnNumber = r.isEmpty() ? columnNumber + 1 : columnOfReference(r);
        if (columnNumber < 0 || columnNumber > 16383)
            throwDamaged();
        const QByteArrayView t = attribute(attributes, "t");
        type.assign(t.data(), size_t(t.size()));
        style = attribute(attributes, "s").toInt();
        value.clear();
    }
    void endCell()
    {
        const QString text = book.cellText(QByteArrayView(type.data(), qsizetype(type.size())), style, value);
        if (text.isEmpty())
            return;
        while (rows.size() <= rowNumber) {
            rows.append(QStringList());
            rows.last().reserve(width);
        }
        QStringList& row = rows[rowNumber];
        while (row.size() <= columnNumber)
            row.append(QString());
        row[columnNumber] = text;
    }
};

SheetRows XlsxSpreadsheet::readSheet(int index) const
{
    if (index < 0 || index >= m_sheetParts.size() || !m_parts.contains(m_sheetParts.at(index)))
        throwDamaged();
    SheetScan scan{*this};
    if (!scanXml(m_parts.value(m_sheetParts.at(index)), scan))
        throwDamaged();
    dropTrailingEmptyRows(scan.rows);
    return std::move(scan.rows);
}

} // namespace parvel
