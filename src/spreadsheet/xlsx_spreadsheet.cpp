#include "spreadsheet/xlsx_spreadsheet.h"

#include "spreadsheet/cell_text.h"
#include "spreadsheet/spreadsheet_error.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <archive.h>
#include <archive_entry.h>
#include <cmath>
#include <memory>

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

// Column number (0-based) of a cell reference such as "AB12"; -1 when it has no letters.
int columnOfReference(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            column = column * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            column = column * 26 + (u - u'a' + 1);
        else
            break;
        ++letters;
    }
    return letters == 0 ? -1 : column - 1;
}

// The text of every <t> below the current element (rich text runs included, phonetic runs
// left out); the reader stops on the element's end.
QString collectText(QXmlStreamReader& xml)
{
    QString text;
    int phonetic = 0;
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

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
    QXmlStreamReader xml(m_parts.value(kSharedStrings, kEmptyPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            m_sharedStrings << collectText(xml);
    }
    if (xml.hasError())
        throwDamaged();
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

QString XlsxSpreadsheet::cellText(const QString& type, int style, const QString& value) const
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            throwDamaged();
        return m_sharedStrings.at(index);
    }
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (!type.isEmpty() && type != QLatin1String("n"))
        return value; // inline and formula strings, errors
    if (value.isEmpty())
        return value;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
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

SheetRows XlsxSpreadsheet::readSheet(int index) const
{
    if (index < 0 || index >= m_sheetParts.size() || !m_parts.contains(m_sheetParts.at(index)))
        throwDamaged();
    SheetRows rows;
    QXmlStreamReader xml(m_parts.value(m_sheetParts.at(index)));
    int rowNumber = -1;
    int columnNumber = -1;
    QString type;
    type.reserve(16);
    int style = 0;
    int width = 0;
    QString value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QStringView name = xml.name();
            if (name == QLatin1String("dimension")) {
                // "A1:L100001": room for the rows and columns the sheet says it uses.
                const QStringView ref = xml.attributes().value(QLatin1String("ref"));
                const QStringView last = ref.mid(ref.indexOf(QLatin1Char(':')) + 1);
                qsizetype digits = 0;
                while (digits < last.size() && !last.at(digits).isDigit())
                    ++digits;
                rows.reserve(qBound(0, last.mid(digits).toInt(), 1 << 20));
                width = qBound(0, columnOfReference(last) + 1, 256);
            } else if (name == QLatin1String("row")) {
                const QStringView r = xml.attributes().value(QLatin1String("r"));
                rowNumber = r.isEmpty() ? rowNumber + 1 : r.toInt() - 1;
                columnNumber = -1;
                if (rowNumber < 0 || rowNumber > 1048575)
                    throwDamaged();
            } else if (name == QLatin1String("c")) {
                const auto attributes = xml.attributes();
                const QStringView r = attributes.value(QLatin1String("r"));
                columnNumber = r.isEmpty() ? columnNumber + 1 : columnOfReference(r);
                if (columnNumber < 0 || columnNumber > 16383)
                    throwDamaged();
                const QStringView t = attributes.value(QLatin1String("t"));
                type.resize(0);
                type.append(t);
                style = attributes.value(QLatin1String("s")).toInt();
                value.clear();
            } else if (name == QLatin1String("v")) {
                value = xml.readElementText();
            } else if (name == QLatin1String("is")) {
                value = collectText(xml);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
            const QString text = cellText(type, style, value);
            if (text.isEmpty())
                continue;
            while (rows.size() <= rowNumber) {
                rows.append(QStringList());
                rows.last().reserve(width);
            }
            QStringList& row = rows[rowNumber];
            while (row.size() <= columnNumber)
                row.append(QString());
            row[columnNumber] = text;
        }
    }
    if (xml.hasError())
        throwDamaged();
    dropTrailingEmptyRows(rows);
    return rows;
}

} // namespace parvel
