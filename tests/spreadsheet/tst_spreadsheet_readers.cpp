/*
 * Checks the spreadsheet readers behind Spreadsheet::open: xlsx packages, BIFF8 workbooks in a
 * compound file, CSV, and web pages or tab-separated text saved under an .xls name must all read
 * into rows of the texts a user would see in the cells. Inputs are built on the fly with
 * libxlsxwriter, with libarchive (raw zip parts, some using the x: prefix), with libgsf around
 * hand-assembled BIFF records, or taken from fixture files. Failures surface as SpreadsheetError,
 * whose message is compared with the spreadsheet_message texts for damaged, password-protected,
 * missing and too-large files; XlsxSpreadsheet is also built directly with a byte limit, and
 * NumberFormat is called on its own.
 */
#include "common/gbk.h"
#include "spreadsheet/number_format.h"
#include "spreadsheet/sheet_csv_writer.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/xlsx_spreadsheet.h"
#include "test_files.h"
#include "test_workbooks.h"

#include <QTemporaryDir>
#include <QtTest>
#include <archive.h>
#include <archive_entry.h>
#include <cstring>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <xlsxwriter.h>

using namespace parvel;
using namespace parvel::test;

class TestSpreadsheetReaders : public QObject
{
    Q_OBJECT

private slots:
    void xlsxCellsAsTheUserSeesThem_data();
    void xlsxCellsAsTheUserSeesThem();
    void xlsxSheetsInWorkbookOrder();
    void xlsCellsAsTheUserSeesThem();
    void csvInUtf8OrGbk_data();
    void csvInUtf8OrGbk();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void zipBombStopsAtTheLimit();
    void sharedStringsCountAgainstTheLimit();
    void xlsxPartsWithPrefixesRunsAndEntities();
    void xlsxSharedStringOutOfRangeIsDamaged();
    void independentWriterFilesReadAsAnotherReaderDoes_data();
    void independentWriterFilesReadAsAnotherReaderDoes();
    void numbersOfMoreThan15DigitsAreMarked();
    void numberFormats_data();
    void numberFormats();
    void xlsxDateCellsReadAsDates();
    void damagedSheetsAreRefused_data();
    void damagedSheetsAreRefused();
    void sheetsFarOutCostOnlyTheirCells();
    void biffRecordsAsExcelShowsThem();
    void biffDamageIsRefused_data();
    void biffDamageIsRefused();
    void webPageAndTextSavedAsXls_data();
    void webPageAndTextSavedAsXls();

private:
    // Holds every file the cases write; data-driven cases write each row's file under the same
    // name, and the directory goes away with the test object.
    QTemporaryDir m_dir;
};

namespace {

// A workbook of three sheets: "订单" with the kinds of cell a shop export holds, then "空白"
// and "备注". `inlineStrings` writes texts into the cells instead of the shared-string table.
QString writeOrdersWorkbook(const QString& path, bool inlineStrings)
{
    // Zero-initialised so that constant_memory, which makes libxlsxwriter write strings inline, is
    // the only option that differs between the two variants.
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(path.toUtf8().constData(), &options);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "订单");
    lxw_format* dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    lxw_format* stampFormat = workbook_add_format(book);
    format_set_num_format(stampFormat, "yyyy-mm-dd hh:mm:ss");
    lxw_format* zipFormat = workbook_add_format(book);
    format_set_num_format(zipFormat, "000000");
    const char* headers[] = {"收货人", "手机", "编号", "下单日期", "金额", "已付", "下单时刻", "邮编"};
    for (int c = 0; c < 8; ++c)
        worksheet_write_string(sheet, 0, lxw_col_t(c), headers[c], nullptr);
    worksheet_write_string(sheet, 1, 0, "张三", nullptr);
    // Stored as a number; it must read back as 13800138000 in full, not in exponent form.
    worksheet_write_number(sheet, 1, 1, 13800138000.0, nullptr);
    // A string of digits keeps its leading zeros, unlike the zip code below, which gets its zero
    // from its format.
    worksheet_write_string(sheet, 1, 2, "00123", nullptr);
    lxw_datetime day{2026, 3, 4, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 3, &day, dateFormat);
    worksheet_write_number(sheet, 1, 4, 12.5, nullptr);
    worksheet_write_boolean(sheet, 1, 5, 1, nullptr);
    lxw_datetime stamp{2025, 12, 31, 17, 5, 9};
    worksheet_write_datetime(sheet, 1, 6, &stamp, stampFormat);
    // 12345 under the six-zero format must read as 012345.
    worksheet_write_number(sheet, 1, 7, 12345, zipFormat);
    // Row 3 leaves B and C empty; row 4 has only its last cell.
    worksheet_write_string(sheet, 2, 0, "李四", nullptr);
    // As a double 0.1 + 0.2 is 0.30000000000000004; the expected 0.3 shows numbers read at no more
    // than 15 significant digits, as the numberFormats cases also require.
    worksheet_write_number(sheet, 2, 4, 0.1 + 0.2, nullptr);
    worksheet_write_boolean(sheet, 2, 5, 0, nullptr);
    worksheet_write_string(sheet, 3, 7, "末格", nullptr);
    // An empty sheet between two others, so that sheet order and an empty sheet are both checked.
    workbook_add_worksheet(book, "空白");
    worksheet_write_string(workbook_add_worksheet(book, "备注"), 0, 0, "第三页", nullptr);
    // A failed write throws, so no case goes on to read a missing or partial file.
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook");
    return path;
}

// fixtures/orders.xls was written once with Python's xlwt (sheets "订单" and "第二页");
// fixtures/password.xlsx is the same compound file with its "Workbook" stream renamed
// "EncryptedPackage", which is how a workbook with an opening password is stored.
QString fixture(const char* name)
{
    // QFINDTESTDATA looks the file up near the test's source and binary, so the fixtures need not
    // be copied into m_dir.
    return QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name));
}

// A zip package of an empty workbook part and one worksheet part of `sheetBytes` spaces (it
// compresses to almost nothing).
QString writeZip(const QString& path, qint64 sheetBytes)
{
    // The parts go into a zip through libarchive; the workbook part names no sheet, so even when
    // unpacked nothing can be read from it.
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_open_filename(zip, path.toUtf8().constData());
    const QByteArray workbook("<workbook/>");
    const QList<QPair<QByteArray, qint64>> parts{{"xl/workbook.xml", workbook.size()},
                                                 {"xl/worksheets/sheet1.xml", sheetBytes}};
    for (const auto& [name, size] : parts) {
        // Sheet data is written in 64 KiB blocks of spaces, so a part of several MiB costs little
        // to write and compresses to almost nothing.
        const QByteArray block = name.endsWith("workbook.xml") ? workbook : QByteArray(1 << 16, ' ');
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, size);
        archive_write_header(zip, entry);
        for (qint64 written = 0; written < size; written += block.size())
            archive_write_data(zip, block.constData(), size_t(qMin<qint64>(block.size(), size - written)));
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
    return path;
}

// A zip package of the given parts, as another program may write them.
QString writePackage(const QString& path, const QList<QPair<QByteArray, QByteArray>>& parts)
{
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_open_filename(zip, path.toUtf8().constData());
    for (const auto& [name, bytes] : parts) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, bytes.size());
        archive_write_header(zip, entry);
        archive_write_data(zip, bytes.constData(), size_t(bytes.size()));
        archive_entry_free(entry);
    }
    archive_write_close(zip);
    archive_write_free(zip);
    return path;
}

// A one-sheet package whose sheet and shared strings use the "x:" prefix for the spreadsheet
// namespace.
QString writePrefixedPackage(const QString& path, const QByteArray& sharedStrings, const QByteArray& sheet)
{
    const QByteArray ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray relNs =
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    // The package has no [Content_Types].xml part, so the reader must find the sheet through the
    // workbook's relationship rId1 alone.
    return writePackage(
        path, {{"xl/workbook.xml", "<x:workbook " + ns + " " + relNs +
                                       "><x:sheets><x:sheet name=\"订单\" sheetId=\"1\" r:id=\"rId1\"/>"
                                       "</x:sheets></x:workbook>"},
               {"xl/_rels/workbook.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
               {"xl/sharedStrings.xml", "<x:sst " + ns + ">" + sharedStrings + "</x:sst>"},
               {"xl/worksheets/sheet1.xml",
                "<x:worksheet " + ns + "><x:sheetData>" + sheet + "</x:sheetData></x:worksheet>"}});
}

// BIFF8 records: type, length, data.
QByteArray record(quint16 type, const QByteArray& data)
{
    // Little-endian: low byte first for both the type and the data length.
    QByteArray bytes;
    bytes += char(type & 0xFF);
    bytes += char(type >> 8);
    bytes += char(data.size() & 0xFF);
    bytes += char(data.size() >> 8);
    return bytes + data;
}

QByteArray u16(int value)
{
    return QByteArray() + char(value & 0xFF) + char((value >> 8) & 0xFF);
}

QByteArray u32(quint32 value)
{
    // Low 16 bits first, matching u16's byte order.
    return u16(int(value & 0xFFFF)) + u16(int(value >> 16));
}

QByteArray f64(double value)
{
    QByteArray bytes(8, '\0');
    // Copies the double's eight bytes as they lie in memory.
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// A text as BIFF8 stores it: count, flags, UTF-16.
QByteArray unicodeText(const QString& text, bool shortCount = false)
{
    // The count is in UTF-16 units; flag byte 1 marks two-byte characters, so the text is never
    // stored in one-byte form.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // shortCount gives a one-byte count, the form a sheet name takes in a BOUNDSHEET record.
    return (shortCount ? QByteArray(1, char(text.size())) : u16(int(text.size()))) + char(1) + utf16;
}

QByteArray beginning(int kind)
{
    // BOF record 0x0809: version 0x0600 for BIFF8, then the substream kind (0x0005 workbook
    // globals, 0x0010 worksheet), padded with zeros to 16 bytes.
    return record(0x0809, u16(0x0600) + u16(kind) + QByteArray(12, '\0'));
}

// A workbook stream of one sheet "表1" whose cells are `cells` (records); `globals` go between
// the globals' BOF and the sheet list.
QByteArray biffWorkbook(const QByteArray& globals, const QByteArray& cells)
{
    QByteArray head = beginning(0x0005) + globals;
    // Sixteen styles: style n has number format 0, style 15 the "000000" format 164, style 14 a date.
    head += record(0x041E, u16(164) + unicodeText("000000"));
    // XF records 0x00E0 of 20 bytes each: font 0, the format number, then 16 zero bytes; a cell's
    // style argument is an index into these records.
    for (int n = 0; n < 16; ++n)
        head += record(0x00E0, u16(0) + u16(n == 15 ? 164 : n == 14 ? 14 : 0) + QByteArray(16, '\0'));
    const QByteArray sheetName = unicodeText(QStringLiteral("表1"), true);
    // The BOUNDSHEET record (4 header bytes, 4 offset bytes, 2 flag bytes, the name) plus the
    // empty EOF after it (4 bytes); with 表1 taking 6 bytes that is 20, so sheetAt is where the
    // worksheet's BOF starts.
    const int sheetListSize = 4 + 6 + int(sheetName.size()) + 4;
    const quint32 sheetAt = quint32(head.size() + sheetListSize);
    // 0x000A is EOF, closing the globals before the worksheet substream begins.
    head += record(0x0085, u32(sheetAt) + char(0) + char(0) + sheetName) + record(0x000A, {});
    return head + beginning(0x0010) + cells + record(0x000A, {});
}

// The stream in a compound file, as Excel stores it (in the mini stream when it is small).
QByteArray compoundFile(const QByteArray& stream)
{
    // The stream is closed before the container and the container before the memory is read, so
    // the bytes copied out hold the finished compound file.
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* container = gsf_outfile_msole_new(memory);
    GsfOutput* workbook = gsf_outfile_new_child(container, "Workbook", FALSE);
    gsf_output_write(workbook, size_t(stream.size()), reinterpret_cast<const guint8*>(stream.constData()));
    gsf_output_close(workbook);
    g_object_unref(workbook);
    gsf_output_close(GSF_OUTPUT(container));
    g_object_unref(container);
    const QByteArray bytes(
        reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
        qsizetype(gsf_output_size(memory)));
    g_object_unref(memory);
    return bytes;
}

QByteArray cell(quint16 type, int row, int column, int style, const QByteArray& value)
{
    // Every cell record begins with row, column and XF index, each 16-bit and 0-based.
    return record(type, u16(row) + u16(column) + u16(style) + value);
}

QString readError(const QString& path)
{
    // Gives the message of any SpreadsheetError from opening the file or reading sheet 0; an empty
    // result means both succeeded.
    try {
        Spreadsheet::open(path)->readSheet(0);
    } catch (const SpreadsheetError& error) {
        return error.message();
    }
    return {};
}

} // namespace

void TestSpreadsheetReaders::xlsxCellsAsTheUserSeesThem_data()
{
    QTest::addColumn<bool>("inlineStrings");
    QTest::newRow("shared strings") << false;
    QTest::newRow("inline strings") << true;
}

void TestSpreadsheetReaders::xlsxCellsAsTheUserSeesThem()
{
    QFETCH(bool, inlineStrings);
    // Both variants must yield the same texts, whether strings come from the shared table or sit
    // inline in the cells.
    const QString path = writeOrdersWorkbook(m_dir.filePath(QStringLiteral("orders.xlsx")), inlineStrings);
    const TextRows rows = textRows(Spreadsheet::open(path)->readSheet(0));
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0),
             (QStringList{"收货人", "手机", "编号", "下单日期", "金额", "已付", "下单时刻", "邮编"}));
    QCOMPARE(rows.at(1), (QStringList{"张三", "13800138000", "00123", "2026-03-04", "12.5", "TRUE",
                                      "2025-12-31 17:05:09", "012345"}));
    QCOMPARE(rows.at(2).value(0), QStringLiteral("李四"));
    QCOMPARE(rows.at(2).value(1), QString());
    QCOMPARE(rows.at(2).value(4), QStringLiteral("0.3"));
    QCOMPARE(rows.at(2).value(5), QStringLiteral("FALSE"));
    // The texts of row 4 run out to column H, with empty texts before the one value.
    QCOMPARE(rows.at(3).size(), 8);
    QCOMPARE(rows.at(3).at(7), QStringLiteral("末格"));
}

void TestSpreadsheetReaders::xlsxSheetsInWorkbookOrder()
{
    const QString path = writeOrdersWorkbook(m_dir.filePath(QStringLiteral("sheets.xlsx")), false);
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), (QStringList{"订单", "空白", "备注"}));
    // The empty sheet reads as no rows at all.
    QVERIFY(book->readSheet(1).isEmpty());
    QCOMPARE(textRows(book->readSheet(2)), (TextRows{{"第三页"}}));
}

void TestSpreadsheetReaders::xlsCellsAsTheUserSeesThem()
{
    const auto book = Spreadsheet::open(fixture("orders.xls"));
    QCOMPARE(book->sheetNames(), (QStringList{"订单", "第二页"}));
    const TextRows rows = textRows(book->readSheet(0));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), (QStringList{"收货人", "手机", "邮编", "下单日期", "金额"}));
    QCOMPARE(rows.at(1), (QStringList{"张三", "13800138000", "00123", "2026-03-04", "12.5"}));
    QCOMPARE(rows.at(2), (QStringList{"O'Neil", "13912345678", "518000", "2025-12-31", "7"}));
}

void TestSpreadsheetReaders::csvInUtf8OrGbk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The second row holds a quoted field with a comma and a bare LF; the third a doubled quote
    // inside quotes, which reads as one quote.
    const QString text = QStringLiteral(
        "收货人,地址,手机\r\n张三,\"深圳市南山区,科技园\n2栋\",00123\r\n\"李\"\"四\",广州,13800138000\r\n");
    QTest::newRow("utf-8") << text.toUtf8();
    // The UTF-8 byte order mark must not end up in the first header.
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    // The same text in GBK must be recognised without any mark.
    QTest::newRow("gbk") << gbk::encode(text);
}

void TestSpreadsheetReaders::csvInUtf8OrGbk()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeTestFile(m_dir.filePath(QStringLiteral("订单.csv")), bytes);
    const auto book = Spreadsheet::open(path);
    // A CSV file gives one sheet named after the file's base name.
    QCOMPARE(book->sheetNames(), QStringList{QStringLiteral("订单")});
    const TextRows rows = textRows(book->readSheet(0));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), (QStringList{"收货人", "地址", "手机"}));
    QCOMPARE(rows.at(1), (QStringList{"张三", "深圳市南山区,科技园\n2栋", "00123"}));
    QCOMPARE(rows.at(2), (QStringList{"李\"四", "广州", "13800138000"}));
}

void TestSpreadsheetReaders::unreadableFilesAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QFile xlsx(writeOrdersWorkbook(m_dir.filePath(QStringLiteral("whole.xlsx")), false));
    QVERIFY(xlsx.open(QIODevice::ReadOnly));
    const QByteArray whole = xlsx.readAll();
    QFile xls(fixture("orders.xls"));
    QVERIFY(xls.open(QIODevice::ReadOnly));
    const QString damaged = spreadsheet_message::damaged();
    // Half of a valid zip, which loses the central directory kept at its end.
    QTest::newRow("cut xlsx") << writeTestFile(m_dir.filePath(QStringLiteral("cut.xlsx")),
                                               whole.left(whole.size() / 2))
                              << damaged;
    // The first 1500 bytes of the xls fixture, a compound file cut short.
    QTest::newRow("cut xls") << writeTestFile(m_dir.filePath(QStringLiteral("cut.xls")),
                                              xls.readAll().left(1500))
                             << damaged;
    QTest::newRow("text named xls") << writeTestFile(m_dir.filePath(QStringLiteral("note.xls")),
                                                     "just a note")
                                    << damaged;
    QTest::newRow("password") << fixture("password.xlsx") << spreadsheet_message::passwordProtected();
    const QString missing = m_dir.filePath(QStringLiteral("missing.xlsx"));
    // cannotOpen carries the path it was given.
    QTest::newRow("missing") << missing << spreadsheet_message::cannotOpen(missing);
}

void TestSpreadsheetReaders::unreadableFilesAreRefused()
{
    QFETCH(QString, path);
    QFETCH(QString, message);
    QCOMPARE(readError(path), message);
}

void TestSpreadsheetReaders::zipBombStopsAtTheLimit()
{
    // 3 MiB of spaces (3 << 20 bytes) packs into under 100 KB; with a 2 MiB limit the reader must
    // stop with tooLarge(2), the limit given in MiB.
    const QString path = writeZip(m_dir.filePath(QStringLiteral("bomb.xlsx")), qint64(3) << 20);
    QVERIFY(QFileInfo(path).size() < 100 * 1024);
    try {
        XlsxSpreadsheet book(path, qint64(2) << 20);
        QFAIL("a package unpacking past the limit was read");
    } catch (const SpreadsheetError& error) {
        QCOMPARE(error.message(), spreadsheet_message::tooLarge(2));
    }
    // Under the limit the same package is read (and found to hold no workbook part it can use).
    XlsxSpreadsheet book(path, qint64(4) << 20);
    QVERIFY(book.sheetNames().isEmpty());
}

void TestSpreadsheetReaders::sharedStringsCountAgainstTheLimit()
{
    // 200 000 empty strings unpack to 1 MB but would take several MB as texts in memory.
    QByteArray strings;
    // Each <x:si/> is 7 bytes; the sheet's only cell refers to index 199 999, the last of them.
    for (int i = 0; i < 200000; ++i)
        strings += "<x:si/>";
    const QString path = writePrefixedPackage(m_dir.filePath(QStringLiteral("strings.xlsx")), strings,
                                              "<x:row r=\"1\"><x:c t=\"s\"><x:v>199999</x:v></x:c></x:row>");
    try {
        XlsxSpreadsheet book(path, qint64(4) << 20);
        QFAIL("the strings were read past the limit");
    } catch (const SpreadsheetError& error) {
        QCOMPARE(error.message(), spreadsheet_message::tooLarge(4));
    }
    // With a 64 MiB limit the package reads, and the cell whose shared string is empty yields no
    // row.
    XlsxSpreadsheet book(path, qint64(64) << 20);
    QVERIFY(book.readSheet(0).isEmpty());
}

void TestSpreadsheetReaders::xlsxPartsWithPrefixesRunsAndEntities()
{
    // Rich text runs join; phonetic runs are left out; entities and character references are read.
    const QByteArray strings = "<x:si><x:t>张&amp;三</x:t></x:si>"
                               "<x:si><x:r><x:t>深圳</x:t></x:r><x:r><x:t xml:space=\"preserve\"> 南山</x:t>"
                               "</x:r><x:rPh sb=\"0\" eb=\"1\"><x:t>シンセン</x:t></x:rPh></x:si>";
    // Row 1 leaves a gap at B between A1 and C1; row 3 follows a missing row 2, and its cells
    // carry no r attribute, so they take columns A, B and C in turn.
    const QByteArray sheet = "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"
                             "<x:c r=\"C1\" t=\"s\"><x:v>1</x:v></x:c></x:row>"
                             "<x:row r=\"3\"><x:c t=\"inlineStr\"><x:is><x:t>&#x674E;&lt;四&gt;</x:t>"
                             "<x:rPh><x:t>リ</x:t></x:rPh></x:is></x:c>"
                             "<x:c><x:v>13800138000</x:v></x:c><x:c t=\"b\"><x:v>1</x:v></x:c></x:row>";
    const QString path =
        writePrefixedPackage(m_dir.filePath(QStringLiteral("prefixed.xlsx")), strings, sheet);
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), QStringList{"订单"});
    const TextRows rows = textRows(book->readSheet(0));
    QCOMPARE(rows.size(), 3);
    // The missing B1 reads as an empty text and the missing row 2 as an empty row.
    QCOMPARE(rows.at(0), (QStringList{"张&三", QString(), "深圳 南山"}));
    QVERIFY(rows.at(1).isEmpty());
    QCOMPARE(rows.at(2), (QStringList{"李<四>", "13800138000", "TRUE"}));
}

void TestSpreadsheetReaders::xlsxSharedStringOutOfRangeIsDamaged()
{
    const QString path =
        writePrefixedPackage(m_dir.filePath(QStringLiteral("index.xlsx")), "<x:si><x:t>一</x:t></x:si>",
                             "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>1</x:v></x:c></x:row>");
    // Index 1 with only one shared string is refused as damaged rather than read as empty.
    QCOMPARE(readError(path), spreadsheet_message::damaged());
}

void TestSpreadsheetReaders::independentWriterFilesReadAsAnotherReaderDoes_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("sheets");
    const QStringList two{"订单", "第二页"};
    // Written by SheetJS (tools/spreadsheet_fixtures/make_fixtures.js); the expected texts by
    // xlrd (tools/spreadsheet_fixtures/expected_csv.py).
    QTest::newRow("xls in the mini stream") << "sheetjs_orders.xls"
                                            << "sheetjs_orders.expected.csv" << two;
    QTest::newRow("xls with empty texts") << "sheetjs_many.xls"
                                          << "sheetjs_many.expected.csv" << QStringList{"订单"};
    QTest::newRow("xlsx") << "sheetjs_orders.xlsx"
                          << "sheetjs_orders.expected.csv" << two;
}

void TestSpreadsheetReaders::independentWriterFilesReadAsAnotherReaderDoes()
{
    QFETCH(QString, workbook);
    QFETCH(QString, expected);
    QFETCH(QStringList, sheets);
    const auto book = Spreadsheet::open(fixture(workbook.toUtf8().constData()));
    QCOMPARE(book->sheetNames(), sheets);
    QByteArray csv;
    int next = 0;
    // readRows hands over rows one at a time with 0-based numbers; a blank line goes in for each
    // skipped row, so line n of csv belongs to row n.
    book->readRows(0, [&](SheetRow&& row) {
        for (; next < row.number(); ++next)
            csv += "\r\n";
        // next is the number of the first row not yet written.
        next = row.number() + 1;
        csv += SheetCsvWriter::line(row);
    });
    QFile file(fixture(expected.toUtf8().constData()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray wanted = file.readAll();
    // Both sides are split at CRLF, so the comparison is line by line.
    QCOMPARE(QString::fromUtf8(csv).split(QStringLiteral("\r\n")),
             QString::fromUtf8(wanted).split(QStringLiteral("\r\n")));
}

void TestSpreadsheetReaders::numbersOfMoreThan15DigitsAreMarked()
{
    // Each fixture holds one number of more than 15 digits, at row 1, column 6 (0-based); no other
    // cell may carry lostDigits.
    for (const char* name : {"sheetjs_orders.xls", "sheetjs_orders.xlsx"}) {
        const SheetRows rows = Spreadsheet::open(fixture(name))->readSheet(0);
        QList<QPair<int, int>> marked;
        for (const SheetRow& row : rows)
            for (const SheetCell& cell : row.cells())
                if (cell.lostDigits)
                    marked << qMakePair(row.number(), cell.column);
        QCOMPARE(marked, (QList<QPair<int, int>>{{1, 6}}));
        // The 18-digit number keeps 15 significant digits, and zeros stand for the rest.
        QCOMPARE(rows.at(1).value(6), QStringLiteral("123456789012346000"));
    }
}

void TestSpreadsheetReaders::numberFormats_data()
{
    // id is the built-in format number (or 164 with a code of its own), value the cell's number,
    // and lost whether digits past the 15th were dropped.
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("lost");
    QTest::newRow("15 digits") << 0 << "" << 123456789012345.0 << "123456789012345" << false;
    // 1234567890123456 has 16 digits; keeping 15 rounds the final 6 up, giving 123456789012346,
    // and one zero brings back the length: 1234567890123460.
    QTest::newRow("16 digits") << 0 << "" << 1234567890123456.0 << "1234567890123460" << true;
    QTest::newRow("18 digits") << 0 << "" << 123456789012345678.0 << "123456789012346000" << true;
    QTest::newRow("18 digits negative") << 0 << "" << -123456789012345678.0 << "-123456789012346000" << true;
    QTest::newRow("format 0 with 18 digits")
        << 1 << "" << 123456789012345678.0 << "123456789012346000" << true;
    // Format 1 is 0: 12.5 rounds the half up to 13.
    QTest::newRow("format 0 rounds") << 1 << "" << 12.5 << "13" << false;
    QTest::newRow("own format 0") << 164 << "0" << 7.4 << "7" << false;
    // The six-zero code pads 10010 to 010010.
    QTest::newRow("post code") << 164 << "000000" << 10010.0 << "010010" << false;
    // 1e300 reads in exponent form and does not count as lost digits.
    QTest::newRow("huge") << 0 << "" << 1e300 << "1e+300" << false;
    // Format 14 is a date: serial 46085 is 2026-03-04, the same day the BIFF case below reads.
    QTest::newRow("date") << 14 << "" << 46085.0 << "2026-03-04" << false;
    // A serial too large for a date falls back to the plain number text.
    QTest::newRow("date out of range") << 14 << "" << 1e300 << "1e+300" << false;
    // A negative serial under a date code is shown as the number.
    QTest::newRow("negative date") << 164 << "yyyy-mm-dd" << -3.0 << "-3" << false;
    QTest::newRow("not a number") << 14 << "" << std::nan("") << "nan" << false;
}

void TestSpreadsheetReaders::numberFormats()
{
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(double, value);
    QFETCH(QString, text);
    QFETCH(bool, lost);
    // Starts at the opposite of the expected value, so a call that never writes lostDigits fails
    // the second comparison.
    bool lostDigits = !lost;
    QCOMPARE(NumberFormat::of(id, code).text(value, false, &lostDigits), text);
    QCOMPARE(lostDigits, lost);
}

void TestSpreadsheetReaders::xlsxDateCellsReadAsDates()
{
    // SheetJS writes dates as ISO date cells (t="d") when asked to keep them as dates.
    const QString path =
        writePrefixedPackage(m_dir.filePath(QStringLiteral("dates.xlsx")), "",
                             "<x:row r=\"1\"><x:c r=\"A1\" t=\"d\"><x:v>2024-03-05T14:22:10.000Z</x:v></x:c>"
                             "<x:c r=\"B1\" t=\"d\"><x:v>2024-03-06T00:00:00Z</x:v></x:c>"
                             "<x:c r=\"C1\" t=\"d\"><x:v>不是日期</x:v></x:c></x:row>");
    // A time of 00:00:00 shows the date alone, the other time appears as written without its
    // fraction or Z, and a value that is no date stays as its text.
    QCOMPARE(textRows(Spreadsheet::open(path)->readSheet(0)),
             (TextRows{{"2024-03-05 14:22:10", "2024-03-06", "不是日期"}}));
}

void TestSpreadsheetReaders::damagedSheetsAreRefused_data()
{
    QTest::addColumn<QByteArray>("sheet");
    // A cell outside any row once wrote before the rows (and crashed the reader).
    QTest::newRow("cell outside a row") << QByteArray("<x:c r=\"A1\"><x:v>1</x:v></x:c>");
    QTest::newRow("cell outside a row, with dimension")
        << QByteArray("<x:dimension ref=\"A1:B2\"/><x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c><x:row r=\"1\"/>");
    // XFD is the last column, number 16 384; XFE is one past it.
    QTest::newRow("column past XFD") << QByteArray(
        "<x:row r=\"1\"><x:c r=\"XFE1\"><x:v>1</x:v></x:c></x:row>");
    // So many letters would overflow a column number long before the XFD check.
    QTest::newRow("column of many letters")
        << QByteArray("<x:row r=\"1\"><x:c r=\"ZZZZZZZZZZZZZZ1\"><x:v>1</x:v></x:c></x:row>");
    // Rows run from 1 to 1048576; 0 and 1048577 are both outside.
    QTest::newRow("row 0") << QByteArray("<x:row r=\"0\"><x:c><x:v>1</x:v></x:c></x:row>");
    QTest::newRow("row past the last") << QByteArray("<x:row r=\"1048577\"><x:c><x:v>1</x:v></x:c></x:row>");
    QTest::newRow("row in a row") << QByteArray("<x:row r=\"1\"><x:row r=\"2\"/></x:row>");
}

void TestSpreadsheetReaders::damagedSheetsAreRefused()
{
    QFETCH(QByteArray, sheet);
    // One shared string is present, so an s cell with index 0 points at a real entry and only the
    // sheet's layout makes it damaged.
    const QString path = writePrefixedPackage(m_dir.filePath(QStringLiteral("damaged.xlsx")),
                                              "<x:si><x:t>一</x:t></x:si>", sheet);
    QCOMPARE(readError(path), spreadsheet_message::damaged());
}

void TestSpreadsheetReaders::sheetsFarOutCostOnlyTheirCells()
{
    // A sheet that says it spans A1:IV1048576 and holds one cell in its last row, and one of
    // 15 000 rows with a cell in column XFD each: the rows hold those cells and nothing more
    // (bench/spreadsheet_memory.sh measures the memory).
    const QString first = writePrefixedPackage(m_dir.filePath(QStringLiteral("far.xlsx")), "",
                                               "<x:dimension ref=\"A1:IV1048576\"/><x:row r=\"1048576\"><x:c "
                                               "r=\"IV1048576\"><x:v>7</x:v></x:c></x:row>");
    // The dimension claims 256 × 1048576 cells, yet the sheet reads as one row holding one cell.
    const SheetRows last = Spreadsheet::open(first)->readSheet(0);
    QCOMPARE(last.size(), 1);
    // Numbers are 0-based: row 1048576 is 1048575 and column IV is 255.
    QCOMPARE(last.first().number(), 1048575);
    QCOMPARE(last.first().cells(), (QList<SheetCell>{{255, "7", false}}));

    QByteArray wide;
    for (int r = 1; r <= 15000; ++r)
        wide += "<x:row r=\"" + QByteArray::number(r) + "\"><x:c r=\"XFD" + QByteArray::number(r) +
                "\"><x:v>1</x:v></x:c></x:row>";
    const SheetRows rows =
        Spreadsheet::open(writePrefixedPackage(m_dir.filePath(QStringLiteral("wide.xlsx")), "", wide))
            ->readSheet(0);
    QCOMPARE(rows.size(), 15000);
    // Column XFD is 16383 counted from 0; each row holds only its one cell, not the empty ones
    // before it.
    for (const SheetRow& row : rows)
        QVERIFY(row.cells().size() == 1 && row.cells().first().column == 16383);
}

void TestSpreadsheetReaders::biffRecordsAsExcelShowsThem()
{
    // Shared strings split over a CONTINUE record (the second half in one-byte characters), an
    // empty text, RK numbers (whole, times 100, double), MULRK, formulas with a cached number, text
    // (in the STRING record that follows), boolean and empty text, booleans and errors.
    const QString longText = QString(20, QChar(0x4E2D)) + QStringLiteral("abcdef");
    // SST string header: 26 characters with flag 1 (two-byte), but only the 20 Chinese characters
    // (40 bytes) fit in this record.
    const QByteArray head =
        u16(26) + char(1) + QByteArray(reinterpret_cast<const char*>(longText.utf16()), 40);
    QByteArray rest;
    // The last six characters are Latin and go into the CONTINUE record as one byte each.
    for (const QChar c : longText.mid(20))
        rest += char(c.unicode());
    // SST 0x00FC counts 3 strings in all and 3 unique; the CONTINUE record 0x003C starts with flag
    // 0 for one-byte characters, finishes the long text, then holds the empty third string (count
    // 0, flag 0).
    const QByteArray sst = record(0x00FC, u32(3) + u32(3) + unicodeText(QStringLiteral("收货人")) + head) +
                           record(0x003C, char(0) + rest + u16(0) + char(0));
    const auto formula = [](int row, int column, const QByteArray& value) {
        // FORMULA 0x0006 after the cell header: 8-byte result, 2 option bytes, 4 reserved bytes
        // and a formula length of 0.
        return cell(0x0006, row, column, 0, value + u16(0) + u32(0) + u16(0));
    };
    const auto special = [](int kind, int value) {
        // A result that is no number: kind in byte 0 (0 text, 1 boolean, 2 error, 3 empty), value
        // in byte 2, and 0xFFFF in the last two bytes where a double would end.
        return QByteArray() + char(kind) + char(0) + char(value) + QByteArray(3, '\0') + u16(0xFFFF);
    };
    // RK values keep a 30-bit number above two flags: bit 1 for integer, bit 0 for divide by 100,
    // so (-5 << 2) | 2 is -5 and (1234 << 2) | 3 is 1234 / 100 = 12.34, while 10010 under style 15
    // shows 010010. MULRK 0x00BD fills row 2 from column 0 to 1: 7 under style 0 and 46085 under
    // date style 14.
    const QByteArray cells =
        cell(0x00FD, 0, 0, 0, u32(0)) + cell(0x00FD, 0, 1, 0, u32(1)) +
        cell(0x0204, 0, 2, 0, unicodeText(QString())) + cell(0x027E, 1, 0, 0, u32(quint32(-5 << 2) | 2)) +
        cell(0x027E, 1, 1, 0, u32((1234 << 2) | 3)) + cell(0x027E, 1, 2, 15, u32((10010 << 2) | 2)) +
        record(0x00BD,
               u16(2) + u16(0) + u16(0) + u32((7 << 2) | 2) + u16(14) + u32((46085 << 2) | 2) + u16(1)) +
        formula(3, 0, f64(12.5)) + formula(3, 1, special(0, 0)) +
        record(0x0207, unicodeText(QStringLiteral("公式"))) + formula(3, 2, special(1, 1)) +
        formula(3, 3, special(3, 0)) + formula(3, 4, special(2, 0x07)) +
        cell(0x0205, 4, 0, 0, QByteArray(1, char(1)) + char(0)) +
        cell(0x0205, 4, 1, 0, QByteArray(1, char(0x2A)) + char(1)) +
        cell(0x0203, 5, 0, 0, f64(123456789012345678.0));
    const QString path =
        writeTestFile(m_dir.filePath(QStringLiteral("records.xls")), compoundFile(biffWorkbook(sst, cells)));
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), QStringList{"表1"});
    const SheetRows rows = book->readSheet(0);
    // The empty LABEL at C1 adds no cell; the formula with an empty result reads as an empty text
    // because a later cell follows; error 0x07 reads #DIV/0! and the BOOLERR error 0x2A #N/A.
    QCOMPARE(textRows(rows), (TextRows{{"收货人", longText},
                                       {"-5", "12.34", "010010"},
                                       {"7", "2026-03-04"},
                                       {"12.5", "公式", "TRUE", QString(), "#DIV/0!"},
                                       {"TRUE", "#N/A"},
                                       {"123456789012346000"}}));
    // The 18-digit NUMBER record is flagged just as the xlsx number is.
    QVERIFY(rows.last().cells().first().lostDigits);
}

void TestSpreadsheetReaders::biffDamageIsRefused_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QString>("message");
    const QString damaged = spreadsheet_message::damaged();
    // FILEPASS 0x002F in the globals marks an encrypted workbook, which must give the password
    // message rather than damaged.
    QTest::newRow("password") << biffWorkbook(record(0x002F, u16(1) + QByteArray(52, '\0')), {})
                              << spreadsheet_message::passwordProtected();
    // No SST is written, so index 0 refers to nothing.
    QTest::newRow("shared string out of range") << biffWorkbook({}, cell(0x00FD, 0, 0, 0, u32(0))) << damaged;
    // BOF (20 bytes) and FORMAT (21) end at byte 41, so cutting at 60 stops inside the first
    // 24-byte XF record.
    QTest::newRow("record past the end") << biffWorkbook({}, {}).left(60) << damaged;
    QTest::newRow("text longer than its record")
        << biffWorkbook({}, cell(0x0204, 0, 0, 0, u16(5000) + char(1) + "ab")) << damaged;
    // BOF version 0x0500 is BIFF5, which is refused as damaged.
    QTest::newRow("no BIFF8") << QByteArray(record(0x0809, u16(0x0500) + u16(5))) << damaged;
    // The sheet list points at offset 0x7FFFFFFF, far past the end of the stream.
    QTest::newRow("sheet offset past the end")
        << (beginning(0x0005) + record(0x0085, u32(0x7FFFFFFF) + char(0) + char(0) + unicodeText("S", true)) +
            record(0x000A, {}))
        << damaged;
}

void TestSpreadsheetReaders::biffDamageIsRefused()
{
    QFETCH(QByteArray, stream);
    QFETCH(QString, message);
    // The stream is wrapped in a valid compound file, so only the BIFF content is at fault.
    const QString path = writeTestFile(m_dir.filePath(QStringLiteral("damaged.xls")), compoundFile(stream));
    QCOMPARE(readError(path), message);
}

void TestSpreadsheetReaders::webPageAndTextSavedAsXls_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextRows>("rows");
    // The page declares gb2312 but is also given in UTF-8, and both must read the same.
    const QString page = QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\"></head><body>"
        "<table border=1><thead><tr><th>订单编号</th><th>收货人</th><th>地址</th></tr></thead>"
        "<tr><td style=\"mso-number-format:'\\@'\">00123</td><td>张  三</td><td>深圳市<br>南山区</td></tr>"
        "<tr><td colspan=\"2\">合并</td><td>&amp;&lt;</td></tr>"
        "<tr><td rowspan=\"2\">上下</td><td>B</td><td>C</td></tr><tr><td>D</td><td>E</td></tr>"
        "</table></body></html>");
    // Header cells count as a row; the @ number format keeps 00123 as text; a run of spaces
    // becomes one; <br> becomes a line feed; colspan leaves an empty cell after 合并, rowspan an
    // empty cell below 上下; entities are decoded.
    const TextRows pageRows{{"订单编号", "收货人", "地址"},
                            {"00123", "张 三", "深圳市\n南山区"},
                            {"合并", QString(), "&<"},
                            {"上下", "B", "C"},
                            {QString(), "D", "E"}};
    QTest::newRow("web page in GBK") << gbk::encode(page) << pageRows;
    QTest::newRow("web page in UTF-8") << page.toUtf8() << pageRows;
    const QString text =
        QStringLiteral("订单编号\t收货人\t手机\r\n00123\t张三\t13800138000\r\n\r\n\t\"李\t四\"\r\n");
    const TextRows textRowsWanted{
        {"订单编号", "收货人", "手机"}, {"00123", "张三", "13800138000"}, {}, {"", "李\t四"}};
    QTest::newRow("tab-separated GBK") << gbk::encode(text) << textRowsWanted;
    QTest::newRow("tab-separated UTF-8") << text.toUtf8() << textRowsWanted;
}

void TestSpreadsheetReaders::webPageAndTextSavedAsXls()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextRows, rows);
    // Saved under an .xls name, the page or text must still read, as one sheet named after the
    // file's base name.
    const QString path = writeTestFile(m_dir.filePath(QStringLiteral("店铺订单.xls")), bytes);
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), QStringList{"店铺订单"});
    QCOMPARE(textRows(book->readSheet(0)), rows);
}

QTEST_GUILESS_MAIN(TestSpreadsheetReaders)
#include "tst_spreadsheet_readers.moc"
