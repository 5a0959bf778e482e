/*
 * Tests the store of seven named reference lists kept in Qtype rows. DataType holds the list name,
 * QT1 the item text and PaLi its position. Most runs are repeated per engine on an empty scratch
 * database. Accepted adds, changes and deletes are checked against the newest CaZuLog row, and
 * refusals must leave both the list and the log untouched. Search is checked with LIKE wildcard
 * characters and an apostrophe, and the seeded lists must all be readable.
 */
#include "address_book_fixture.h"
#include "addressbook/reference_list_store.h"
#include "db/seed.h"
#include "engine_rows.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Search returns ReferenceItem records; only their texts are compared.
QStringList texts(const QList<ReferenceItem>& items)
{
    QStringList list;
    for (const ReferenceItem& item : items)
        list << item.text;
    return list;
}

// Reads the log row with the highest Code. It returns an empty list when CaZuLog has no rows.
QStringList lastLog(const Database& db)
{
    QSqlQuery q =
        db.query("SELECT HeadName,BillName,CZFLCode,Val1,Val2,Val3 FROM CaZuLog ORDER BY Code DESC");
    QStringList values;
    if (q.next())
        for (int i = 0; i < 6; ++i)
            values << q.value(i).toString();
    return values;
}

} // namespace

class TestReferenceListStore : public QObject
{
    Q_OBJECT

private slots:
    void sevenListsInOrder();
    void addGoesToTheEnd_data() { addEngineRows(); }
    void addGoesToTheEnd();
    void refusals_data();
    void refusals();
    void changeAndDelete_data() { addEngineRows(); }
    void changeAndDelete();
    void equalItemsGoTogether_data() { addEngineRows(); }
    void equalItemsGoTogether();
    void orderAndSearch_data() { addEngineRows(); }
    void orderAndSearch();
    void seededListsAreReadable_data() { addEngineRows(); }
    void seededListsAreReadable();
};

void TestReferenceListStore::sevenListsInOrder()
{
    QCOMPARE(ReferenceListStore::listNames(),
             (QStringList{"始发站", "目的站", "寄件人签名", "物品内容", "收件员", "国家", "备注"}));
}

void TestReferenceListStore::addGoesToTheEnd()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // The second argument is logged as CZFLCode, as the last check shows.
    ReferenceListStore store(*db, "00000");
    QVERIFY(store.addItem("国家", "中国").done());
    QCOMPARE(store.rows("国家").first().position, 1);
    // Raising 中国 to position 7 shows the next item goes one past the largest position (8), not to
    // the item count plus one (2).
    db->exec("UPDATE Qtype SET PaLi=7 WHERE QT1=?", {"中国"});
    // Blanks around "  日本 " are trimmed before saving.
    QVERIFY(store.addItem("国家", "  日本 ").done());
    QCOMPARE(store.rows("国家").last().position, 8);
    QCOMPARE(store.items("国家"), (QStringList{"中国", "日本"}));
    QVERIFY(store.items("目的站").isEmpty());
    // Columns: HeadName, BillName, CZFLCode, then Val1 QTXX_XZ for an add, Val2 "FLCode:", and
    // Val3 the new item.
    QCOMPARE(lastLog(*db), (QStringList{"基本", "其它资料", "00000", "QTXX_XZ", "FLCode:", "日本"}));
}

// Supplies its own engine column. An empty current means the row tests addItem, otherwise it tests
// changeItem from current to text.
void TestReferenceListStore::refusals_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        // " " trims to nothing, so it is refused as empty rather than added.
        QTest::newRow(qPrintable(e + "empty add")) << int(engine) << ""
                                                   << " " << ReferenceListStore::emptyTextMessage();
        QTest::newRow(qPrintable(e + "duplicate add")) << int(engine) << ""
                                                       << "文件" << ReferenceListStore::duplicateMessage();
        QTest::newRow(qPrintable(e + "empty change")) << int(engine) << "服装"
                                                      << "" << ReferenceListStore::emptyTextMessage();
        QTest::newRow(qPrintable(e + "change to another item"))
            << int(engine) << "服装"
            << "文件" << ReferenceListStore::duplicateMessage();
    }
}

void TestReferenceListStore::refusals()
{
    QFETCH(int, engine);
    QFETCH(QString, current);
    QFETCH(QString, text);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    ReferenceListStore store(*db);
    QVERIFY(store.addItem("物品内容", "文件").done());
    QVERIFY(store.addItem("物品内容", "服装").done());
    // The log count is taken after setup, so the refusal must add no log row.
    const int logs = rowCount(*db, "CaZuLog");
    const ListChange result =
        current.isEmpty() ? store.addItem("物品内容", text) : store.changeItem("物品内容", current, text);
    QCOMPARE(result.status, ListChange::Status::Refused);
    QTEST(result.message, "message");
    QCOMPARE(store.items("物品内容"), (QStringList{"文件", "服装"}));
    QCOMPARE(rowCount(*db, "CaZuLog"), logs);
    // The same text in another list is no duplicate.
    QVERIFY(store.addItem("备注", "文件").done());
}

void TestReferenceListStore::changeAndDelete()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    ReferenceListStore store(*db, "00000");
    QVERIFY(store.addItem("寄件人签名", "O'Brien").done());
    QVERIFY(store.addItem("寄件人签名", "代寄").done());
    // Unchanged text is accepted without a duplicate test.
    QVERIFY(store.changeItem("寄件人签名", "O'Brien", "O'Brien").done());
    QVERIFY(store.changeItem("寄件人签名", "O'Brien", "D'Arcy").done());
    QCOMPARE(store.items("寄件人签名"), (QStringList{"D'Arcy", "代寄"}));
    // A change logs QTXX_XG, with the new text in Val3.
    QCOMPARE(lastLog(*db).mid(3), (QStringList{"QTXX_XG", "FLCode:", "D'Arcy"}));
    // An item another desk removed meanwhile.
    QCOMPARE(store.changeItem("寄件人签名", "不在", "新").status, ListChange::Status::Failed);

    // The row is looked up by list and text.
    QVERIFY(store.deleteItem("寄件人签名", "D'Arcy").done());
    QCOMPARE(store.items("寄件人签名"), QStringList{"代寄"});
    // A delete logs 删除, with the removed text in Val2.
    QCOMPARE(lastLog(*db).mid(3, 2), (QStringList{"删除", "FLCode:D'Arcy"}));
    // A second delete of the same text finds no row and reports Failed, not Refused.
    QCOMPARE(store.deleteItem("寄件人签名", "D'Arcy").status, ListChange::Status::Failed);
}

void TestReferenceListStore::equalItemsGoTogether()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // Direct inserts bypass the duplicate test to create two equal items in one list.
    for (int i = 1; i <= 2; ++i)
        db->exec("INSERT INTO Qtype(DataType,QT1,PaLi) VALUES(?,?,?)", {"收件员", "老王", i});
    db->exec("INSERT INTO Qtype(DataType,QT1,PaLi) VALUES(?,?,?)", {"备注", "老王", 1});
    ReferenceListStore store(*db);
    // One delete removes both 老王 rows in 收件员 and leaves the 备注 row alone.
    QVERIFY(store.deleteItem("收件员", "老王").done());
    QVERIFY(store.items("收件员").isEmpty());
    QCOMPARE(store.items("备注"), QStringList{"老王"});
}

void TestReferenceListStore::orderAndSearch()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    ReferenceListStore store(*db);
    // % and _ are LIKE wildcards; the later searches show they are matched literally.
    for (const char* item : {"北京", "上海", "北海", "100%纯棉", "1_0"})
        QVERIFY(store.addItem("目的站", item).done());
    // saveOrder rewrites the positions to the given order, and items() follows them.
    QVERIFY(store.saveOrder("目的站", {"北海", "上海", "北京", "100%纯棉", "1_0"}).done());
    QCOMPARE(store.items("目的站"), (QStringList{"北海", "上海", "北京", "100%纯棉", "1_0"}));
    // Results come in saved order, so 北海 comes before 北京.
    QCOMPARE(texts(store.search("目的站", "北")), (QStringList{"北海", "北京"}));
    QCOMPARE(texts(store.search("目的站", "0%")), QStringList{"100%纯棉"});
    QCOMPARE(texts(store.search("目的站", "1_")), QStringList{"1_0"});
    QVERIFY(store.search("始发站", "北").isEmpty());
    // A lone apostrophe finds nothing.
    QVERIFY(store.search("目的站", "'").isEmpty());
}

void TestReferenceListStore::seededListsAreReadable()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    seedMainDatabase(*db);
    ReferenceListStore store(*db);
    for (const QString& list : ReferenceListStore::listNames())
        QVERIFY2(!store.items(list).isEmpty(), qPrintable(list));
    // The seeded 国家 list starts with 中国.
    QCOMPARE(store.items("国家").first(), QString("中国"));
}

QTEST_GUILESS_MAIN(TestReferenceListStore)
#include "tst_reference_list_store.moc"
