/*
 * Data-driven tests of logic that needs no GUI: building and parsing contact member codes, the
 * group depth limit, ContactGroupTree's ordering and pruning of a flat group list, report_rows'
 * row plan read from a settings string, and the names and columns that ContactTable gives the
 * recipient and sender tables. Each _data function adds columns and rows, and its test fetches
 * them and compares through QTEST against the named column.
 */
#include "addressbook/contact_codes.h"
#include "addressbook/contact_group_tree.h"
#include "addressbook/contact_table.h"
#include "report/report_rows.h"

#include <QtTest>

using namespace parvel;
namespace codes = parvel::contact_codes;

class TestContactCodes : public QObject
{
    Q_OBJECT

private slots:
    void memberCode_data();
    void memberCode();
    void memberNumber_data();
    void memberNumber();
    void depthLimit_data();
    void depthLimit();
    void treePlacesParentsFirstAndDropsOrphans();
    void treeSurvivesCycles();
    void reportRows_data();
    void reportRows();
    void reportSettingFields();
    void tableNames();
};

void TestContactCodes::memberCode_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("form");
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("code");
    // QTest columns hold int, so CodeForm is stored as int and cast back in memberCode.
    const int longForm = int(codes::CodeForm::Long);
    const int shortForm = int(codes::CodeForm::Short);
    // A code is the group code followed by the number zero-padded to 8 digits in the long form or
    // 5 in the short form. So 00000000 plus 00000001 gives 16 characters, and 0000000000000002
    // plus 00004 gives 21.
    QTest::newRow("first at the top") << "00000000" << longForm << qint64(1) << "0000000000000001";
    QTest::newRow("first member of a classified row")
        << "0000000000000002" << longForm << qint64(1) << "000000000000000200000001";
    QTest::newRow("moved into a group")
        << "0000000000000002" << shortForm << qint64(4) << "000000000000000200004";
    QTest::newRow("moved into the top") << "00000000" << shortForm << qint64(1) << "0000000000001";
    // The quick-save group 00000 is not used as a prefix: its members are the bare five digits
    // whichever form is asked. A number too wide for its width gives an empty string.
    QTest::newRow("quick save alone") << "00000" << shortForm << qint64(1) << "00001";
    QTest::newRow("added to the quick-save group") << "00000" << longForm << qint64(7) << "00007";
    QTest::newRow("last short") << "00000" << shortForm << qint64(99999) << "99999";
    QTest::newRow("past the short block") << "00000" << longForm << qint64(100000) << "";
    QTest::newRow("past the long block") << "00000000" << longForm << qint64(100000000) << "";
}

void TestContactCodes::memberCode()
{
    QFETCH(QString, group);
    QFETCH(int, form);
    QFETCH(qint64, number);
    QTEST(codes::memberCode(group, codes::CodeForm(form), number), "code");
}

void TestContactCodes::memberNumber_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("number");
    // memberNumber is the inverse of memberCode and accepts both widths under a group (16 or 13
    // characters under 00000000).
    QTest::newRow("long") << "00000000"
                          << "0000000000000003" << qint64(3);
    QTest::newRow("short") << "00000000"
                           << "0000000000012" << qint64(12);
    QTest::newRow("quick save") << "00000"
                                << "00042" << qint64(42);
    // -1 covers a code outside the group, a length that is neither width (12 here) and a suffix
    // that is not all digits.
    QTest::newRow("another group's code") << "0000000000000001"
                                          << "0000000000000002" << qint64(-1);
    QTest::newRow("wrong width") << "00000000"
                                 << "000000000001" << qint64(-1);
    QTest::newRow("not digits") << "00000000"
                                << "00000000000A0001" << qint64(-1);
}

void TestContactCodes::memberNumber()
{
    QFETCH(QString, group);
    QFETCH(QString, code);
    QTEST(codes::memberNumber(group, code), "number");
}

void TestContactCodes::depthLimit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("allowed");
    // The boundary is between 39 characters, which may still be classified, and 40, which may not.
    QTest::newRow("32") << 32 << true;
    QTest::newRow("39") << 39 << true;
    QTest::newRow("40") << 40 << false;
    QTest::newRow("48") << 48 << false;
}

void TestContactCodes::depthLimit()
{
    QFETCH(int, length);
    QTEST(codes::canClassify(QString(length, QLatin1Char('0'))), "allowed");
}

void TestContactCodes::treePlacesParentsFirstAndDropsOrphans()
{
    using Group = ContactGroupTree::Group;
    // Listed children first to show that input order does not matter.
    const QList<Group> groups{
        {"000000000000000200000001", "0000000000000002", "子", 1, false},
        {"0000000000000005", "00000000", "乙", 2, false},
        {"0000000000000002", "00000000", "甲", 1, false},
        {"0000000000000009", "0000000000000008", "孤儿", 1, false}, // parent is not a group
        {"00000", "00000000", "开单新增", 0, true},
    };
    // Size 5 is the root plus four groups. The orphan, whose parent code matches no group, is
    // dropped.
    const ContactGroupTree tree = ContactGroupTree::build("全部收件人", groups);
    QCOMPARE(tree.size(), 5);
    QCOMPARE(tree.node(0).name, QString("全部收件人"));
    QCOMPARE(tree.node(0).code, QString("00000000"));
    QStringList order;
    for (const ContactGroupTree::Node& node : tree.nodes())
        order << node.name;
    // The root's children are ordered by the fourth field (0, 1, 2), and each is followed by its
    // own subtree, so 子 comes right after 甲.
    QCOMPARE(order, (QStringList{"全部收件人", "开单新增", "甲", "子", "乙"}));
    const int child = tree.indexOf("000000000000000200000001");
    QCOMPARE(tree.node(child).parent, tree.indexOf("0000000000000002"));
    QCOMPARE(tree.node(child).depth, 2);
    // The root's children are at indexes 1, 2 and 4, because 子 takes index 3 under 甲.
    QCOMPARE(tree.node(0).children, (QList<int>{1, 2, 4}));
    QVERIFY(tree.node(tree.indexOf("00000")).isPseudo);
    QVERIFY(!tree.contains("0000000000000009"));
}

void TestContactCodes::treeSurvivesCycles()
{
    using Group = ContactGroupTree::Group;
    const QList<Group> groups{
        {"A", "B", "a", 1, false}, {"B", "A", "b", 1, false}, {"C", "00000000", "c", 1, false}};
    // A and B name each other as parent and never reach the root, so build must stop and drop
    // both. Only the root and C remain.
    const ContactGroupTree tree = ContactGroupTree::build("全部寄件人", groups);
    QCOMPARE(tree.size(), 2);
    QVERIFY(tree.contains("C"));
}

void TestContactCodes::reportRows_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("plain");
    // When the second character is 1, the row count is rounded up to a multiple of the three-digit
    // count in characters 2 to 4: 23 by 10 gives 30 and 4 gives 10. An empty list still gives one
    // page of 10.
    QTest::newRow("23 by 10") << "01010" << 23 << 30 << true;
    QTest::newRow("20 by 10 fills two pages") << "01010" << 20 << 20 << true;
    QTest::newRow("10 by 10") << "01010" << 10 << 10 << true;
    QTest::newRow("4 by 10") << "01010" << 4 << 10 << true;
    QTest::newRow("empty list prints one page") << "01010" << 0 << 10 << true;
    // When rows are not fixed, the count is the listed number and row numbers are not plain. The
    // empty settings string takes this path too.
    QTest::newRow("not fixed") << "00010" << 23 << 23 << false;
    // A count of 000 or a non-numeric one is treated as 1, so 3 stays 3.
    QTest::newRow("count 0 means 1") << "01000" << 3 << 3 << true;
    QTest::newRow("count no number means 1") << "01abc" << 3 << 3 << true;
    QTest::newRow("short settings") << "" << 7 << 7 << false;
}

void TestContactCodes::reportRows()
{
    QFETCH(QString, settings);
    QFETCH(int, listed);
    const ReportRowPlan plan = report_rows::prepareReportRows(settings, listed);
    QTEST(plan.rowCount, "rows");
    QTEST(plan.plainRowNumbers, "plain");
}

void TestContactCodes::reportSettingFields()
{
    // Traced: character 1 is 1, so rows are fixed. Characters 2 to 4 are 025, giving 25 rows, and
    // characters 5 to 7 are 018, giving a height of 18.
    const QString settings = "01025018";
    QVERIFY(report_rows::fixedRows(settings));
    QCOMPARE(report_rows::fixedRowCount(settings), 25);
    QCOMPARE(report_rows::dataRowHeight(settings), 18);
    QVERIFY(!report_rows::fixedRows("00025018"));
}

void TestContactCodes::tableNames()
{
    const ContactTable& recipients = ContactTable::recipients();
    const ContactTable& senders = ContactTable::senders();
    QCOMPARE(recipients.table(), QString("Btype"));
    QCOMPARE(senders.fieldColumn(16), QString("ZY16"));
    QCOMPARE(recipients.headers().size(), ContactTable::kSearchItemCount);
    QCOMPARE(recipients.searchItemText(2), QString("按【目的站】查询"));
    QCOMPARE(senders.searchItemText(2), QString("按【始发站】查询"));
    // Search items 16 and 17 both search PinYin, and item 18 has no column and yields an empty
    // string.
    QCOMPARE(recipients.searchColumn(16), QString("PinYin"));
    QCOMPARE(recipients.searchColumn(17), QString("PinYin"));
    QCOMPARE(recipients.searchColumn(8), QString("DW9"));
    QVERIFY(recipients.searchColumn(18).isEmpty());
}

QTEST_GUILESS_MAIN(TestContactCodes)
#include "tst_contact_codes.moc"
