/*
 * Checks sortByName, which orders by pinyin reading rather than code point, puts empty names,
 * digits and Latin letters before Chinese, and keeps rows with equal keys in input order when
 * sorting by a key function.
 */
#include "common/name_order.h"

#include <QtTest>

using namespace parvel;

class TestNameOrder : public QObject
{
    Q_OBJECT

private slots:
    void sortByName_data();
    void sortByName();
    void rowsWithEqualNamesKeepTheirOrder();
};

void TestNameOrder::sortByName_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    // By code point 示 (U+793A) < 长 (U+957F) < 顺 (U+987A); in pinyin chang < shi < shun.
    QTest::newRow("pinyin, not code points")
        << QStringList{"示例模板", "顺丰", "长途"} << QStringList{"长途", "示例模板", "顺丰"};
    // 申 shen, 顺 shun, 圆 yuan, 中 zhong: 顺 follows 申 although both begin with s.
    QTest::newRow("same first syllable")
        << QStringList{"顺丰速运", "申通", "圆通", "中通"} << QStringList{"申通", "顺丰速运", "圆通", "中通"};
    QTest::newRow("a prefix comes first")
        << QStringList{"示例模板2", "示例", "示例模板"} << QStringList{"示例", "示例模板", "示例模板2"};
    // a and A tie without case, yet a comes first although A came first in the input.
    QTest::newRow("latin letters ignore case")
        << QStringList{"b", "A", "a", "B"} << QStringList{"a", "A", "b", "B"};
    // 长 sorts under its common reading chang, with 常 and 场, all before 张 zhang.
    QTest::newRow("common reading of a polyphone")
        << QStringList{"张三", "长城", "常州", "场站"} << QStringList{"长城", "常州", "场站", "张三"};
    QTest::newRow("letters and digits before chinese")
        << QStringList{"示例模板", "B顺丰", "长", "", "A申通", "1号"}
        << QStringList{"", "1号", "A申通", "B顺丰", "长", "示例模板"};
    QTest::newRow("by letter before by script") << QStringList{"b", "A长"} << QStringList{"A长", "b"};
}

void TestNameOrder::sortByName()
{
    QFETCH(QStringList, names);
    parvel::sortByName(names);
    QTEST(names, "expected");
}

void TestNameOrder::rowsWithEqualNamesKeepTheirOrder()
{
    struct Row
    {
        QString name;
        int code;
    };
    QList<Row> rows{{"顺丰", 1}, {"长途", 2}, {"顺丰", 3}, {"长途", 4}};
    parvel::sortByName(rows, [](const Row& row) { return row.name; });
    QList<int> codes;
    for (const Row& row : rows)
        codes << row.code;
    // Both 长途 rows come first, and each pair keeps its input order.
    QCOMPARE(codes, (QList<int>{2, 4, 1, 3}));
}

QTEST_GUILESS_MAIN(TestNameOrder)
#include "tst_name_order.moc"
