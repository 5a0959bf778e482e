#include "common/gbk.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/spreadsheet_error.h"
#include "spreadsheet/xlsx_spreadsheet.h"
#include "test_files.h"

#include <QTemporaryDir>
#include <QtTest>
#include <archive.h>
#include <archive_entry.h>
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
    void xlsxPartsWithPrefixesRunsAndEntities();
    void xlsxSharedStringOutOfRangeIsDamaged();

private:
    QTemporaryDir m_dir;
};

namespace {

// A workbook of three sheets: "订单" with the kinds of cell a shop export holds, then "空白"
// and "备注". `inlineStrings` writes texts into the cells instead of the shared-string table.
QString writeOrdersWorkbook(const QString& path, bool inlineStrings)
{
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
    worksheet_write_number(sheet, 1, 1, 13800138000.0, nullptr);
    worksheet_write_string(sheet, 1, 2, "00123", nullptr);
    lxw_datetime day{2026, 3, 4, 0, 0, 0};
    worksheet_write_datetime(sheet, 1, 3, &day, dateFormat);
    worksheet_write_number(sheet, 1, 4, 12.5, nullptr);
    worksheet_write_boolean(sheet, 1, 5, 1, nullptr);
    lxw_datetime stamp{2025, 12, 31, 17, 5, 9};
    worksheet_write_datetime(sheet, 1, 6, &stamp, stampFormat);
    worksheet_write_number(sheet, 1, 7, 12345, zipFormat);
    // Row 3 leaves B and C empty; row 4 has only its last cell.
    worksheet_write_string(sheet, 2, 0, "李四", nullptr);
    worksheet_write_number(sheet, 2, 4, 0.1 + 0.2, nullptr);
    worksheet_write_boolean(sheet, 2, 5, 0, nullptr);
    worksheet_write_string(sheet, 3, 7, "末格", nullptr);
    workbook_add_worksheet(book, "空白");
    worksheet_write_string(workbook_add_worksheet(book, "备注"), 0, 0, "第三页", nullptr);
    if (workbook_close(book) != LXW_NO_ERROR)
        throw std::runtime_error("cannot write the workbook");
    return path;
}

// fixtures/orders.xls was written once with Python's xlwt (sheets "订单" and "第二页");
// fixtures/password.xlsx is the same compound file with its "Workbook" stream renamed
// "EncryptedPackage", which is how a workbook with an opening password is stored.
QString fixture(const char* name)
{
    return QFINDTESTDATA(QStringLiteral("fixtures/") + QLatin1String(name));
}

// A zip package of an empty workbook part and one worksheet part of `sheetBytes` spaces (it
// compresses to almost nothing).
QString writeZip(const QString& path, qint64 sheetBytes)
{
    archive* zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_open_filename(zip, path.toUtf8().constData());
    const QByteArray workbook("<workbook/>");
    const QList<QPair<QByteArray, qint64>> parts{{"xl/workbook.xml", workbook.size()},
                                                 {"xl/worksheets/sheet1.xml", sheetBytes}};
    for (const auto& [name, size] : parts) {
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

QString readError(const QString& path)
{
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
    const QString path = writeOrdersWorkbook(m_dir.filePath(QStringLiteral("orders.xlsx")), inlineStrings);
    const SheetRows rows = Spreadsheet::open(path)->readSheet(0);
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.at(0),
             (QStringList{"收货人", "手机", "编号", "下单日期", "金额", "已付", "下单时刻", "邮编"}));
    QCOMPARE(rows.at(1), (QStringList{"张三", "13800138000", "00123", "2026-03-04", "12.5", "TRUE",
                                      "2025-12-31 17:05:09", "012345"}));
    QCOMPARE(rows.at(2).value(0), QStringLiteral("李四"));
    QCOMPARE(rows.at(2).value(1), QString());
    QCOMPARE(rows.at(2).value(4), QStringLiteral("0.3"));
    QCOMPARE(rows.at(2).value(5), QStringLiteral("FALSE"));
    QCOMPARE(rows.at(3).size(), 8);
    QCOMPARE(rows.at(3).at(7), QStringLiteral("末格"));
}

void TestSpreadsheetReaders::xlsxSheetsInWorkbookOrder()
{
    const QString path = writeOrdersWorkbook(m_dir.filePath(QStringLiteral("sheets.xlsx")), false);
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), (QStringList{"订单", "空白", "备注"}));
    QVERIFY(book->readSheet(1).isEmpty());
    QCOMPARE(book->readSheet(2), (SheetRows{{"第三页"}}));
}

void TestSpreadsheetReaders::xlsCellsAsTheUserSeesThem()
{
    const auto book = Spreadsheet::open(fixture("orders.xls"));
    QCOMPARE(book->sheetNames(), (QStringList{"订单", "第二页"}));
    const SheetRows rows = book->readSheet(0);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), (QStringList{"收货人", "手机", "邮编", "下单日期", "金额"}));
    QCOMPARE(rows.at(1), (QStringList{"张三", "13800138000", "00123", "2026-03-04", "12.5"}));
    QCOMPARE(rows.at(2), (QStringList{"O'Neil", "13912345678", "518000", "2025-12-31", "7"}));
}

void TestSpreadsheetReaders::csvInUtf8OrGbk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral(
        "收货人,地址,手机\r\n张三,\"深圳市南山区,科技园\n2栋\",00123\r\n\"李\"\"四\",广州,13800138000\r\n");
    QTest::newRow("utf-8") << text.toUtf8();
    QTest::newRow("utf-8 with mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("gbk") << gbk::encode(text);
}

void TestSpreadsheetReaders::csvInUtf8OrGbk()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeTestFile(m_dir.filePath(QStringLiteral("订单.csv")), bytes);
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), QStringList{QStringLiteral("订单")});
    const SheetRows rows = book->readSheet(0);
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
    QTest::newRow("cut xlsx") << writeTestFile(m_dir.filePath(QStringLiteral("cut.xlsx")),
                                               whole.left(whole.size() / 2))
                              << damaged;
    QTest::newRow("cut xls") << writeTestFile(m_dir.filePath(QStringLiteral("cut.xls")),
                                              xls.readAll().left(1500))
                             << damaged;
    QTest::newRow("text named xls") << writeTestFile(m_dir.filePath(QStringLiteral("note.xls")),
                                                     "just a note")
                                    << damaged;
    QTest::newRow("password") << fixture("password.xlsx") << spreadsheet_message::passwordProtected();
    const QString missing = m_dir.filePath(QStringLiteral("missing.xlsx"));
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

void TestSpreadsheetReaders::xlsxPartsWithPrefixesRunsAndEntities()
{
    // Rich text runs join; phonetic runs are left out; entities and character references are read.
    const QByteArray strings = "<x:si><x:t>张&amp;三</x:t></x:si>"
                               "<x:si><x:r><x:t>深圳</x:t></x:r><x:r><x:t xml:space=\"preserve\"> 南山</x:t>"
                               "</x:r><x:rPh sb=\"0\" eb=\"1\"><x:t>シンセン</x:t></x:rPh></x:si>";
    const QByteArray sheet = "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"
                             "<x:c r=\"C1\" t=\"s\"><x:v>1</x:v></x:c></x:row>"
                             "<x:row r=\"3\"><x:c t=\"inlineStr\"><x:is><x:t>&#x674E;&lt;四&gt;</x:t>"
                             "<x:rPh><x:t>リ</x:t></x:rPh></x:is></x:c>"
                             "<x:c><x:v>13800138000</x:v></x:c><x:c t=\"b\"><x:v>1</x:v></x:c></x:row>";
    const QString path =
        writePrefixedPackage(m_dir.filePath(QStringLiteral("prefixed.xlsx")), strings, sheet);
    const auto book = Spreadsheet::open(path);
    QCOMPARE(book->sheetNames(), QStringList{"订单"});
    const SheetRows rows = book->readSheet(0);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0), (QStringList{"张&三", QString(), "深圳 南山"}));
    QVERIFY(rows.at(1).isEmpty());
    QCOMPARE(rows.at(2), (QStringList{"李<四>", "13800138000", "TRUE"}));
}

void TestSpreadsheetReaders::xlsxSharedStringOutOfRangeIsDamaged()
{
    const QString path =
        writePrefixedPackage(m_dir.filePath(QStringLiteral("index.xlsx")), "<x:si><x:t>一</x:t></x:si>",
                             "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>1</x:v></x:c></x:row>");
    QCOMPARE(readError(path), spreadsheet_message::damaged());
}

QTEST_GUILESS_MAIN(TestSpreadsheetReaders)
#include "tst_spreadsheet_readers.moc"
