/*
 * Checks that WaybillListSaver stores a list of waybills as one unit against each test engine.
 * Numbers are proposed or continued row by row from the template's counter, and serials run from
 * 1. The counter, the stored records and the log rows must all land together. A refused row, or a
 * write the database rejects, leaves the list, the tables and the counter as they were. Each test
 * builds its own scratch database holding one template.
 */
#include "engine_rows.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_list_saver.h"
#include "waybill/waybill_store.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestWaybillListSaver : public QObject
{
    Q_OBJECT

private slots:
    void savesEveryWaybillWithFollowingNumbers_data() { addEngineRows(); }
    void savesEveryWaybillWithFollowingNumbers();
    void oneBadRowSavesNothing_data();
    void oneBadRowSavesNothing();
    void unwritableDatabaseSaysWhy_data();
    void unwritableDatabaseSaysWhy();
};

namespace {

const QString kTemplate = QStringLiteral("中通");

// Catalogue database plus one auto-numbered template: prefix "ZT", current number "0098",
// increment 1, no suffix and no check scheme.
std::unique_ptr<Database> listDatabase(const ScratchDatabase& scratch)
{
    auto db = catalogueDatabase(scratch);
    db->exec("INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Suffix,Effect,Qty) VALUES(?,?,?,?,?,?,?)",
             {kTemplate, true, "ZT", "0098", "", "", 1});
    return db;
}

// Builds a waybill on that template; leaving the number empty lets the saver propose one.
WaybillRecord waybill(const QString& sender, const QString& recipient, const QString& number = {})
{
    WaybillRecord w;
    w.setTemplateName(kTemplate);
    w.setItemValue(ItemCatalogue::kSenderName, sender);
    w.setItemValue(ItemCatalogue::kRecipientName, recipient);
    w.setItemValue(ItemCatalogue::kWaybillNumber, number);
    return w;
}

} // namespace

void TestWaybillListSaver::savesEveryWaybillWithFollowingNumbers()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = listDatabase(scratch);
    // The same sender three times, a number typed on the second row that the next one follows.
    QList<WaybillRecord> waybills{waybill("张三", "李四"), waybill("张三", "王五", "ZT500"),
                                  waybill("张三", "O'Hara")};
    // "00000" is the group the saved rows carry in FLGroup, which the counts below query.
    const WaybillListSaveResult saved = WaybillListSaver(*db, "00000").save(waybills);
    QVERIFY2(saved.done(), qPrintable(saved.message));
    QCOMPARE(waybills.at(0).serial(), 1);
    QCOMPARE(waybills.at(2).serial(), 3);
    const QStringList numbers{"ZT99", "ZT500", "ZT501"};
    // Row 0 continues 0098 to ZT99, row 1 keeps its typed ZT500, and row 2 continues from 500 to
    // ZT501. Each number must hold both in memory and in the stored record with serial i + 1.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(waybills.at(i).text("QT4"), numbers.at(i));
        QCOMPARE(WaybillStore(*db).read(i + 1)->text("QT4"), numbers.at(i));
    }
    // The counter keeps the last running part without leading zeros, so "0098" ends as "501".
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp").toString(), QString("501"));
    // The three rows share one sender and have three recipients, so Ztype gains one row, Btype
    // three, and the log one save entry per waybill.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype WHERE FLGroup='00000'"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype WHERE FLGroup='00000'"), 3);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog WHERE Val1='保存' AND BillName='快递开单'"), 3);
}

void TestWaybillListSaver::oneBadRowSavesNothing_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("firstNumber");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("message");
    // Each engine gets one "no recipient" row and one "number cannot go on" row; row is the
    // zero-based index of the waybill the saver refuses.
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        QTest::newRow(qPrintable(e + "no recipient")) << int(engine) << "ZT1" << 2 << "【收件人】不能为空";
        // The first row's number, typed by hand, becomes the current number; the second row's
        // number cannot be continued from it.
        QTest::newRow(qPrintable(e + "number cannot go on")) << int(engine) << "ZTXY" << 1 << "";
    }
}

void TestWaybillListSaver::oneBadRowSavesNothing()
{
    QFETCH(int, engine);
    QFETCH(QString, firstNumber);
    QFETCH(int, row);
    QFETCH(QString, message);
    ScratchDatabase scratch{Engine(engine)};
    auto db = listDatabase(scratch);
    QList<WaybillRecord> waybills{waybill("张三", "李四", firstNumber), waybill("赵六", "王五"),
                                  waybill("孙七", row == 2 ? QString(" ") : QString("周八"))};
    const QList<WaybillRecord> before = waybills;
    const WaybillListSaveResult saved = WaybillListSaver(*db, "00000").save(waybills);
    QCOMPARE(int(saved.status), int(ChangeResult::Status::Refused));
    QCOMPARE(saved.row, row);
    // An empty expected message only asks for some message, since the wording for a number that
    // cannot be continued is not fixed here.
    if (!message.isEmpty())
        QCOMPARE(saved.message, message);
    QVERIFY(!saved.message.isEmpty());
    // A refusal leaves the caller's list untouched, no table gains a row, and the counter keeps
    // "0098".
    QCOMPARE(waybills, before);
    for (const char* table : {"ExpressList", "Ztype", "Btype", "CaZuLog"})
        QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), 0);
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp").toString(), QString("0098"));
}

void TestWaybillListSaver::unwritableDatabaseSaysWhy_data()
{
    QTest::addColumn<QString>("pragma");
    QTest::addColumn<QString>("message");
    // SQLite's own limits stand in for a full disk and a read-only file.
    QTest::newRow("full disk") << "PRAGMA max_page_count = %1"
                               << "磁盘空间不足，数据没有保存，请清理磁盘后再试";
    QTest::newRow("read-only") << "PRAGMA query_only = 1"
                               << "数据库只能读取，不能保存（请检查数据文件夹的写入权限）";
}

// A save the disk or the file refuses says so, instead of a bare "保存不成功"; nothing is saved.
void TestWaybillListSaver::unwritableDatabaseSaysWhy()
{
    QFETCH(QString, pragma);
    QFETCH(QString, message);
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = listDatabase(scratch);
    // Capping max_page_count at the current page count leaves the file no room to grow.
    const int pages = db->scalar("PRAGMA page_count").toInt();
    QVERIFY(db->tryExec(pragma.arg(pages)));
    QList<WaybillRecord> waybills;
    // 300 recipients of more than 200 characters each need more pages than the cap allows.
    for (int i = 0; i < 300; ++i)
        waybills << waybill("张三", QStringLiteral("收件人%1").arg(i) + QString(200, QChar(0x8DEF)));
    // The saver logs a warning when it rolls back; QTest fails the test if this expected message
    // never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("waybill list rolled back"));
    const WaybillListSaveResult saved = WaybillListSaver(*db, "00000").save(waybills);
    // A database that will not take the write gives Failed, unlike Refused for bad input, together
    // with a message naming the cause.
    QCOMPARE(int(saved.status), int(ChangeResult::Status::Failed));
    QCOMPARE(saved.message, message);
    QVERIFY(db->tryExec("PRAGMA query_only = 0"));
    // After the failed save ExpressList still has no rows.
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestWaybillListSaver)
#include "tst_waybill_list_saver.moc"
