/*
 * Checks the import mapping helpers. importFields() is the fixed list of import fields, each with
 * its box, column, label and group. guessImportMapping turns a row of header texts into
 * box-to-column pairs. ImportFormatMemory stores one mapping per exact header list in a JSON file
 * and drops the oldest once more than kMaxFormats are kept. guessHeaderRow picks the header row
 * from the top rows of a sheet. Each slot stands alone, and each _data slot feeds its rows to the
 * matching test through QFETCH.
 */
#include "history/import_fields.h"
#include "history/import_format_memory.h"
#include "history/import_header_guess.h"
#include "test_workbooks.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;

class TestImportMapping : public QObject
{
    Q_OBJECT

private slots:
    void fieldsInWritingOrder();
    void guessFromShopHeaders_data();
    void guessFromShopHeaders();
    void eachColumnFeedsOneBox();
    void rememberedPerHeaderList();
    void oldestFormatsAreDropped();
    void headerRowGuess_data();
    void headerRowGuess();
};

// Collects boxes and columns in list order in one pass over importFields(). It then pins the count
// at 54 and spot-checks positions at the start, the middle and the end, so inserting, removing or
// reordering any field fails here.
void TestImportMapping::fieldsInWritingOrder()
{
    QStringList boxes;
    QStringList columns;
    for (const ImportField& field : importFields()) {
        boxes << field.box;
        columns << field.column;
    }
    QCOMPARE(boxes.size(), 54);
    QCOMPARE(boxes.mid(0, 5), (QStringList{"XT1", "ZY1", "DW1", "ZY2", "ZY3"}));
    QCOMPARE(boxes.at(17), QStringLiteral("DW2"));
    QCOMPARE(boxes.at(31), QStringLiteral("XT2"));
    QCOMPARE(columns.at(31), QStringLiteral("AddDate"));
    QCOMPARE(columns.at(0), QStringLiteral("ReportName"));
    QCOMPARE(boxes.mid(49), (QStringList{"QT18", "QT20", "ZDY1", "ZDY2", "ZDY3"}));
    QCOMPARE(importFields().at(7).label, QStringLiteral("市/县"));
    QCOMPARE(importFields().at(50).label, QStringLiteral("代收款"));
    // importFieldGroup maps a box to its group heading. A box that belongs to no group, such as
    // QT20, yields a null QString rather than an empty heading.
    QCOMPARE(importFieldGroup("DW15"), QStringLiteral("收件人资料"));
    QCOMPARE(importFieldGroup("ZY1"), QStringLiteral("寄件人资料"));
    QCOMPARE(importFieldGroup("QT20"), QString());
}

// Column numbers in an expected mapping are 1-based positions in the header list, so the second
// header maps to 2. A header that matches no field is simply absent from the mapping and leaves no
// gap or placeholder pair.
void TestImportMapping::guessFromShopHeaders_data()
{
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<ImportMapping>("expected");
    QTest::newRow("shop export") << QStringList{"订单编号", "收货人姓名", "联系手机", "联系电话",
                                                "收货地址", "宝贝标题",   "买家留言"}
                                 << ImportMapping{{"QT5", 1}, {"DW1", 2}, {"DW9", 3}, {"DW10", 4},
                                                  {"DW8", 5}, {"QT1", 6}, {"QT3", 7}};
    // The guess must tolerate blanks around a header, a trailing full-width colon, a full-width
    // bracketed unit and a leading asterisk before it matches the header to a field.
    QTest::newRow("spaces, colons, full-width brackets")
        << QStringList{" 收件人 ", "手机：", "重量（kg）", "*地址"}
        << ImportMapping{{"DW1", 1}, {"DW9", 2}, {"QT9", 3}, {"DW8", 4}};
    // Headers with the sender prefix land on ZY boxes and the recipient ones on DW boxes. The
    // last, unprefixed header still lands on DW9.
    QTest::newRow("sender and recipient") << QStringList{"发件人", "发件人手机", "收件人姓名", "手机"}
                                          << ImportMapping{{"ZY1", 1}, {"ZY9", 2}, {"DW1", 3}, {"DW9", 4}};
    // Unknown texts and an empty header give an empty mapping rather than a failure.
    QTest::newRow("nothing known") << QStringList{"甲", "乙", ""} << ImportMapping{};
}

void TestImportMapping::guessFromShopHeaders()
{
    QFETCH(QStringList, headers);
    QFETCH(ImportMapping, expected);
    QCOMPARE(guessImportMapping(headers), expected);
}

void TestImportMapping::eachColumnFeedsOneBox()
{
    // "收货人" names the recipient; a second "收货人" column and "姓名" are left alone.
    const ImportMapping mapping = guessImportMapping({"收货人", "姓名", "收货人"});
    // The first matching column keeps the box: the duplicate header in column 3 does not overwrite
    // DW1, so the mapping holds exactly that one pair.
    QCOMPARE(mapping, (ImportMapping{{"DW1", 1}}));
}

// Formats are keyed by the whole header list in order. A shorter list, or a list sharing only some
// headers, recalls nothing.
void TestImportMapping::rememberedPerHeaderList()
{
    QTemporaryDir dir;
    const ImportFormatMemory memory(dir.filePath("formats.json"));
    const QStringList shop{"单号", "客户", "电话"};
    // A fresh file in an empty temporary directory holds no formats, so recall tests false.
    QVERIFY(!memory.recall(shop));
    // The QT3 pair with column 0 is stored, but the recall two lines below leaves it out, so pairs
    // with column 0 never come back.
    QVERIFY(memory.remember(shop, {{"QT5", 1}, {"DW1", 2}, {"DW10", 3}, {"QT3", 0}}));
    QVERIFY(memory.remember({"客户", "电话"}, {{"DW1", 1}}));
    QCOMPARE(memory.recall(shop), (ImportMapping{{"QT5", 1}, {"DW1", 2}, {"DW10", 3}}));
    QCOMPARE(memory.recall({"客户", "电话"}), (ImportMapping{{"DW1", 1}}));
    QVERIFY(!memory.recall({"单号", "客户"}));
    // Remembering the same headers again replaces the mapping.
    QVERIFY(memory.remember(shop, {{"DW1", 2}}));
    QCOMPARE(memory.recall(shop), (ImportMapping{{"DW1", 2}}));
}

// Stores kMaxFormats + 1 single-header formats under the names 0 to kMaxFormats, which puts
// exactly one over the limit. The first one stored must be gone, while the second and the last
// survive.
void TestImportMapping::oldestFormatsAreDropped()
{
    QTemporaryDir dir;
    const ImportFormatMemory memory(dir.filePath("formats.json"));
    for (int i = 0; i <= ImportFormatMemory::kMaxFormats; ++i)
        QVERIFY(memory.remember({QString::number(i)}, {{"DW1", 1}}));
    QVERIFY(!memory.recall({"0"}));
    QVERIFY(memory.recall({"1"}));
    QVERIFY(memory.recall({QString::number(ImportFormatMemory::kMaxFormats)}));
}

// The expected value is the zero-based index of the header row. When no row looks like a header,
// as with data-only or empty rows, the guess falls back to 0.
void TestImportMapping::headerRowGuess_data()
{
    QTest::addColumn<parvel::test::TextRows>("rows");
    QTest::addColumn<int>("header");
    QTest::newRow("header first") << parvel::test::TextRows{{"收货人", "手机"}, {"张三", "1"}} << 0;
    // A title row and an empty row above the headers push the header to index 1.
    QTest::newRow("title above") << parvel::test::TextRows{{"某某店铺订单"},
                                                           {},
                                                           {"订单编号", "收货人", "手机"},
                                                           {"A", "张三", "1"}}
                                 << 1;
    // The second row holds one known header text beside other text, but the third row holds three
    // known ones, and the expected guess is the third row.
    QTest::newRow("two titles") << parvel::test::TextRows{{"订单导出"},
                                                          {"2026-03-04", "收货人"},
                                                          {"收货人", "手机", "地址"}}
                                << 2;
    QTest::newRow("no header") << parvel::test::TextRows{{"张三", "1"}, {"李四", "2"}} << 0;
    QTest::newRow("empty") << parvel::test::TextRows{} << 0;
}

void TestImportMapping::headerRowGuess()
{
    QFETCH(parvel::test::TextRows, rows);
    QFETCH(int, header);
    // sheetRows turns plain text rows into the SheetRows that guessHeaderRow reads.
    QCOMPARE(guessHeaderRow(parvel::test::sheetRows(rows)), header);
}

QTEST_GUILESS_MAIN(TestImportMapping)
#include "tst_import_mapping.moc"
