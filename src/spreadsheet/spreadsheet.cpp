#include "spreadsheet/spreadsheet.h"

#include "spreadsheet/csv_spreadsheet.h"
#include "spreadsheet/html_spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/xls_spreadsheet.h"
#include "spreadsheet/xlsx_spreadsheet.h"

#include <QFile>
#include <QFileInfo>

namespace parvel {
namespace {

const QByteArray kCompoundFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const QByteArray kZipMagic("PK\x03\x04", 4);

// An Excel 2007 workbook with an opening password is a compound file whose package is the
// stream "EncryptedPackage" (its directory holds the name in UTF-16).
bool isEncryptedPackage(const QByteArray& file)
{
    const QString name = QStringLiteral("EncryptedPackage");
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    return file.contains(utf16);
}

// Text (no NUL byte) whose first line holds a tab.
bool looksLikeTabSeparated(const QByteArray& bytes)
{
    if (bytes.contains('\0'))
        return false;
    const qsizetype end = bytes.indexOf('\n');
    return bytes.left(end < 0 ? bytes.size() : end).contains('\t');
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(spreadsheet_message::cannotOpen(path));
    return file.readAll();
}

} // namespace

SheetRows Spreadsheet::readSheet(int index) const
{
    SheetRows rows;
    readRows(index, [&rows](SheetRow&& row) { rows.append(std::move(row)); });
    return rows;
}

std::unique_ptr<Spreadsheet> Spreadsheet::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(spreadsheet_message::cannotOpen(path));
    const QByteArray head = file.read(8);
    file.close();
    if (head == kCompoundFileMagic) {
        const QByteArray bytes = fileBytes(path);
        if (isEncryptedPackage(bytes))
            throw SpreadsheetError(spreadsheet_message::passwordProtected());
        return std::make_unique<XlsSpreadsheet>(bytes);
    }
    if (head.startsWith(kZipMagic))
        return std::make_unique<XlsxSpreadsheet>(path);
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return std::make_unique<CsvSpreadsheet>(path);
    // Shops' "Excel" exports that are a web page or tab-separated text under an Excel name.
    const QByteArray bytes = fileBytes(path);
    if (HtmlSpreadsheet::looksLikeHtml(bytes))
        return std::make_unique<HtmlSpreadsheet>(path, bytes);
    if (looksLikeTabSeparated(bytes))
        return std::make_unique<CsvSpreadsheet>(path, bytes, QLatin1Char('\t'));
    throw SpreadsheetError(spreadsheet_message::damaged());
}

} // namespace parvel
