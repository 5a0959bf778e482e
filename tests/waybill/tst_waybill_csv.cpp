/*
 * Tests WaybillCsv in two parts. parseRows splits CSV text into rows of fields. read turns GBK
 * bytes into WaybillRecords by matching header names against a catalogue of items, or refuses the
 * whole file with a message that names the file line. A local catalogue gives every ItemCatalogue
 * index a placeholder name and renames the entries the tests use.
 */
#include "common/gbk.h"
#include "waybill/waybill_csv.h"

#include <QtTest>

using namespace parvel;

namespace {

// Every index gets a placeholder name with its real kindOf kind, so the item kinds match the real
// catalogue; the renamed entries are the ones the CSV headers refer to.
QList<CatalogueItem> catalogue()
{
    QList<CatalogueItem> items;
    for (int i = 0; i < ItemCatalogue::kItemCount; ++i)
        items.append({QStringLiteral("项目%1").arg(i), ItemCatalogue::kindOf(i)});
    items[ItemCatalogue::kRecipientChooser].name = QStringLiteral("收件人选择器▼");
    items[ItemCatalogue::kRecipientName].name = QStringLiteral("收件人");
    items[ItemCatalogue::kRecipientAddress].name = QStringLiteral("收件人地址");
    items[ItemCatalogue::kGoods].name = QStringLiteral("物品内容▼");
    items[ItemCatalogue::kCalendar].name = QStringLiteral("日历表选择器▼");
    items[ItemCatalogue::kFirstTickBox].name = QStringLiteral("勾选01");
    return items;
}

} // namespace

class TestWaybillCsv : public QObject
{
    Q_OBJECT

private slots:
    void parsesQuotedFields()
    {
        // Trace: CRLF ends the first row; the quoted field keeps its comma and turns doubled
        // quotes into one; a quoted newline stays inside "多\n行", followed by two empty fields; the
        // blank line yields no row; and the last row needs no line end.
        const auto rows =
            WaybillCsv::parseRows(QStringLiteral("a,\"b,c\",\"d \"\"e\"\"\"\r\n\"多\n行\",,\n\n末"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QStringList{"a", "b,c", "d \"e\""}));
        QCOMPARE(rows.at(1), (QStringList{"多\n行", "", ""}));
        QCOMPARE(rows.at(2), QStringList{"末"});
    }

    void readsWaybillsByItemName()
    {
        // Headers such as 物品内容 match the catalogue name 物品内容▼ without the ▼, and the second row
        // leaves the date and the tick box empty.
        const QByteArray bytes = gbk::encode(QStringLiteral(
            "收件人,收件人地址,物品内容,日历表选择器▼,勾选01\n王五,北京,衣服,2026/3/5,是\n赵六,上海,鞋,,\n"));
        QString error;
        const auto waybills = WaybillCsv::read(bytes, catalogue(), QStringLiteral("中通"), &error);
        QVERIFY2(waybills.has_value(), qPrintable(error));
        QCOMPARE(waybills->size(), 2);
        const WaybillRecord& first = waybills->first();
        // Every record carries the template name passed to read.
        QCOMPARE(first.templateName(), QStringLiteral("中通"));
        QCOMPARE(first.itemValue(ItemCatalogue::kRecipientName).toString(), QStringLiteral("王五"));
        QCOMPARE(first.itemValue(ItemCatalogue::kGoods).toString(), QStringLiteral("衣服"));
        QCOMPARE(first.calendarDate(), QDate(2026, 3, 5));
        // ticked(1) reads the 勾选01 column, where 是 counts as ticked; the empty cell in the second
        // row does not.
        QVERIFY(first.ticked(1));
        QVERIFY(!waybills->at(1).ticked(1));
        QVERIFY(!waybills->at(1).calendarDate().isValid());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "数据文件是空的";
        QTest::newRow("unknown header") << "收件人,电话\n王五,1\n"
                                        << "数据文件的列名【电话】不是快递单项目";
        QTest::newRow("too many fields") << "收件人\n王五,多余\n"
                                         << "数据文件第2行的列数多于列名";
        QTest::newRow("bad tick") << "勾选01\n也许\n"
                                  << "数据文件第2行【勾选01】的值“也许”不是勾选值";
        QTest::newRow("bad date") << "日历表选择器\n3月5日\n"
                                  << "数据文件第2行【日历表选择器】的值“3月5日”不是日期";
        // A broken file is refused at the line to look at, never read in part.
        QTest::newRow("column twice") << "收件人,收件人地址,收件人\n王五,北京,赵六\n"
                                      << "数据文件第1行的列名【收件人】重复";
        // A chooser and the name box it fills count as one item, so listing both columns is
        // refused like a duplicate.
        QTest::newRow("chooser and name box") << "收件人选择器,收件人\n王五,赵六\n"
                                              << "数据文件第1行的列名【收件人选择器】和【收件人】是同一项目";
        QTest::newRow("unclosed quote") << "收件人,收件人地址\n王五,北京\n赵六,\"上海\n孙七,广州\n"
                                        << "数据文件第3行的引号没有结束";
        QTest::newRow("short row") << "收件人,收件人地址\n王五,北京\n赵六\n"
                                   << "数据文件第3行的列数少于列名";
        QTest::newRow("lines, not rows, are counted")
            << "收件人,收件人地址\r\n王五,\"北京\r\n海淀\"\r\n\r\n赵六\r\n"
            << "数据文件第5行的列数少于列名";
    }

    void refusals()
    {
        QFETCH(QString, csv);
        QFETCH(QString, message);
        QString error;
        // On refusal read returns no value and only fills the error text, which must match
        // exactly.
        QVERIFY(!WaybillCsv::read(csv.toUtf8(), catalogue(), QStringLiteral("中通"), &error).has_value());
        QCOMPARE(error, message);
    }
};

QTEST_GUILESS_MAIN(TestWaybillCsv)
#include "tst_waybill_csv.moc"
