#include "spreadsheet/spreadsheet.h"

#include "spreadsheet/csv_spreadsheet.h"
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
bool isEncryptedPackage(QFile& file)
{
    const QString name = QStringLiteral("EncryptedPackage");
    const QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
    file.seek(0);
    QByteArray tail;
    while (!file.atEnd()) {
        const QByteArray chunk = tail + file.read(1 << 20);
        if (chunk.contains(utf16))
            return true;
        tail = chunk.right(utf16.size());
    }
    return false;
}

} // namespace

std::unique_ptr<Spreadsheet> Spreadsheet::open(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(spreadsheet_message::cannotOpen(path));
    const QByteArray head = file.read(8);
    if (head == kCompoundFileMagic) {
        if (isEncryptedPackage(file))
            throw SpreadsheetError(spreadsheet_message::passwordProtected());
        return std::make_unique<XlsSpreadsheet>(path);
    }
    if (head.startsWith(kZipMagic))
        return std::make_unique<XlsxSpreadsheet>(path);
    if (QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return std::make_unique<CsvSpreadsheet>(path);
    throw SpreadsheetError(spreadsheet_message::damaged());
}

void Spreadsheet::dropTrailingEmptyRows(SheetRows& rows)
{
    const auto isEmpty = [](const QStringList& row) {
        return std::all_of(row.begin(), row.end(), [](const QString& cell) { return cell.isEmpty(); });
    };
    while (!rows.isEmpty() && isEmpty(rows.last()))
        rows.removeLast();
}

} // namespace parvel
