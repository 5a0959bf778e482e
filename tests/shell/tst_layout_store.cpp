/*
 * Checks LayoutStore, which keeps one Bill_Col row per caption in a configuration database, once
 * for each engine row that addEngineRows supplies. Each test builds a scratch database with the
 * configuration schema, reads a LayoutRow by caption, changes it and writes it back, then reads it
 * again or queries Bill_Col directly. The cases cover creating a row only once, a round trip of
 * size, column widths, numbered slots and the two text fields, and the defaults for a row never
 * written. They also cover hiding and showing a column, two copies of one row written in turn,
 * widths derived from a caption, and keys that hold an apostrophe.
 */
#include "db/schema.h"
#include "engine_rows.h"
#include "shell/layout_store.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestLayoutStore : public QObject
{
    Q_OBJECT

private slots:
    // Each _data function reuses addEngineRows, so every test runs once per database engine and
    // reads it back as the int column engine.
    void ensureLayoutRowCreatesOnce_data() { addEngineRows(); }
    void ensureLayoutRowCreatesOnce();
    void sizeSlotsAndTextsRoundTrip_data() { addEngineRows(); }
    void sizeSlotsAndTextsRoundTrip();
    void newRowKeepsDesignWidths_data() { addEngineRows(); }
    void newRowKeepsDesignWidths();
    void hiddenColumnStaysHidden_data() { addEngineRows(); }
    void hiddenColumnStaysHidden();
    void sharedRowKeepsTheOtherWindowsChanges_data() { addEngineRows(); }
    void sharedRowKeepsTheOtherWindowsChanges();
    void shownColumnWidth_data();
    void shownColumnWidth();
    void keyWithApostrophe_data() { addEngineRows(); }
    void keyWithApostrophe();
};

namespace {

// Connects to the scratch database and creates the configuration-role tables, so Bill_Col exists
// before LayoutStore touches it. The caller owns the returned connection.
std::unique_ptr<Database> configDatabase(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Configuration);
    return db;
}

} // namespace

void TestLayoutStore::ensureLayoutRowCreatesOnce()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = configDatabase(scratch);
    LayoutStore store(*db);
    store.ensureLayoutRow("单据编号配置");
    // This is the same caption a second time; the count below shows that the second call adds no
    // row.
    store.ensureLayoutRow("单据编号配置");
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM Bill_Col WHERE BillName=?", {"单据编号配置"}).toInt(), 1);
}

void TestLayoutStore::sizeSlotsAndTextsRoundTrip()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = configDatabase(scratch);
    LayoutStore store(*db);
    // A caption with no stored row still reads as a LayoutRow that can be filled in and written.
    LayoutRow row = store.read("历史快递单");
    row.setSize(900, 600);
    // The first width of 30 is expected back as 64 below, while 80, 0 and 120 come back unchanged.
    row.setColumnWidths({30, 80, 0, 120});
    row.setSlot(96, 3);
    row.setSlotBool(45, true);
    // A slot set from the text -1 must read back through slotInt as the number -1.
    row.setSlot(31, "-1");
    row.setB1("2026-12-01");
    // The apostrophe checks that text values reach the database intact through write.
    row.setB2("O'Brien");
    store.write(row);

    const LayoutRow back = store.read("历史快递单");
    QCOMPARE(back.width(), 900);
    QCOMPARE(back.height(), 600);
    QCOMPARE(back.columnWidths(4), (QVector<int>{64, 80, 0, 120}));
    QCOMPARE(back.slotInt(96), 3);
    QVERIFY(back.slotBool(45));
    QCOMPARE(back.slotInt(31), -1);
    QCOMPARE(back.b1(), QString("2026-12-01"));
    QCOMPARE(back.b2(), QString("O'Brien"));
}

void TestLayoutStore::newRowKeepsDesignWidths()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = configDatabase(scratch);
    // Nothing was written for this caption, so width is 0, slot 45 is false and columnWidths falls
    // back to the design widths it is given.
    const LayoutRow row = LayoutStore(*db).read("快递模板");
    QCOMPARE(row.width(), 0);
    QCOMPARE(row.columnWidths(4, {20, 100, 60, 75}), (QVector<int>{20, 100, 60, 75}));
    QVERIFY(!row.slotBool(45));
}

void TestLayoutStore::hiddenColumnStaysHidden()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = configDatabase(scratch);
    LayoutStore store(*db);
    LayoutRow row = store.read("单据编号配置");
    row.setColumnWidths({20, 100, 60, 75});
    store.write(row);

    // Hiding column 3 stores 0 in Bill_Col.A3, and a later read returns 0 even when design widths
    // are supplied, so the hidden column does not fall back to its default.
    store.hideColumn("单据编号配置", 3);
    QCOMPARE(db->scalar("SELECT A3 FROM Bill_Col WHERE BillName=?", {"单据编号配置"}).toInt(), 0);
    QCOMPARE(store.read("单据编号配置").columnWidths(4, {20, 100, 60, 75}).at(3), 0);

    // showColumn returns the width it stored: 28 for this two-character caption, matching the
    // shownColumnWidth data rows.
    QCOMPARE(store.showColumn("单据编号配置", 3, "前缀"), 28);
    QCOMPARE(store.read("单据编号配置").columnWidths(4).at(3), 28);
    // Out-of-range columns are ignored rather than written into a column that does not exist.
    store.hideColumn("单据编号配置", 97);
    // Column 1 still reading 100 afterwards shows that these two calls left the stored widths
    // alone.
    store.hideColumn("单据编号配置", 0);
    QCOMPARE(store.read("单据编号配置").columnWidths(4).at(1), 100);
}

void TestLayoutStore::sharedRowKeepsTheOtherWindowsChanges()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = configDatabase(scratch);
    LayoutStore store(*db);
    // The recipient and the sender list share one row; both are open at once.
    LayoutRow recipients = store.read("单位信息");
    // Both copies are read before either is written, as two open windows would hold them.
    LayoutRow senders = store.read("单位信息");
    recipients.setColumnWidths({0, 150});
    store.write(recipients);
    senders.setSlot(0, 240); // only the splitter
    // senders still carries the old widths, yet writing it must not undo the 150 written through
    // recipients; reading that back as slotInt(1) also shows that column widths and numbered slots
    // share storage.
    store.write(senders);
    const LayoutRow back = store.read("单位信息");
    QCOMPARE(back.slotInt(1), 150);
    QCOMPARE(back.slotInt(0), 240);
}

void TestLayoutStore::shownColumnWidth_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    // Expected widths: 28 for two Chinese characters, 42 for the six-character mixed caption, 0
    // for an empty caption.
    QTest::newRow("two chinese") << "前缀" << 28;
    QTest::newRow("mixed") << "QQ/MSN" << 42;
    QTest::newRow("empty") << "" << 0;
}

void TestLayoutStore::shownColumnWidth()
{
    QFETCH(QString, caption);
    // QTEST compares the static result with the width column of the current data row.
    QTEST(LayoutStore::shownColumnWidth(caption), "width");
}

void TestLayoutStore::keyWithApostrophe()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = configDatabase(scratch);
    LayoutStore store(*db);
    // Here the key itself holds an apostrophe, so lookups by BillName must cope with it as writes
    // of values do.
    LayoutRow row = store.read("it's");
    row.setB1("x");
    store.write(row);
    QCOMPARE(store.read("it's").b1(), QString("x"));
}

QTEST_GUILESS_MAIN(TestLayoutStore)
#include "tst_layout_store.moc"
