/*
 * Tests PlacementStore, which reads and writes a template's item placements and picker-icon rows
 * in ReportSub, once for each engine row that addEngineRows supplies. Every test builds a fresh
 * catalogue database in a ScratchDatabase and wraps it in a const PlacementStore. Each test writes
 * through the store, then checks what the store reads back and the raw ComTag and ComFont columns.
 * The cases cover an absent row falling back to ItemPlacement::defaults, a second write replacing
 * a row, picker-icon rows with an empty ComFont, and rows of one template staying apart from
 * another's.
 */
#include "engine_rows.h"
#include "waybill/placement_store.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestPlacementStore : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot adds the same engine column, so every test runs once per engine.
    void missingRowGivesTheDefaults_data() { addEngineRows(); }
    void missingRowGivesTheDefaults();
    void writtenPlacementReadsBack_data() { addEngineRows(); }
    void writtenPlacementReadsBack();
    void writingAgainReplacesTheRow_data() { addEngineRows(); }
    void writingAgainReplacesTheRow();
    void pickerIconRows_data() { addEngineRows(); }
    void pickerIconRows();
    void placementsOfOneTemplateOnly_data() { addEngineRows(); }
    void placementsOfOneTemplateOnly();
};

void TestPlacementStore::missingRowGivesTheDefaults()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const PlacementStore store(*db);
    QCOMPARE(store.readItemPlacement("EMS", "寄件人"), ItemPlacement::defaults());
    // Besides matching the defaults as a whole, a missing row reads as not shown.
    QVERIFY(!store.readItemPlacement("EMS", "寄件人").shown);
}

void TestPlacementStore::writtenPlacementReadsBack()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const PlacementStore store(*db);
    ItemPlacement placement;
    placement.font = ComFont("黑体", 14, true, false, true, ComFont::Alignment::Center);
    placement.box = QRect(35, 120, 260, 44);
    placement.tag = ComTag(true, false, 7);
    placement.shown = true;
    // Names are bound, never spliced into the statement.
    const QString templateName = "O'Brien's 快递";
    store.writePlacement(templateName, "寄件人", placement);

    QCOMPARE(store.readItemPlacement(templateName, "寄件人"), placement);
    // ComTag(true, false, 7) is stored as 110007: the second and third digits hold the printed and
    // shrink flags, the last three the tab order.
    QCOMPARE(db->scalar("SELECT ComTag FROM ReportSub WHERE FullName=?", {templateName}).toInt(), 110007);
    // ComFont holds the font's text form exactly, so the column compares equal to ComFont::text().
    QCOMPARE(db->scalar("SELECT ComFont FROM ReportSub WHERE FullName=?", {templateName}).toString(),
             placement.font.text());
    // Another template of a similar name sees nothing of it.
    QCOMPARE(store.readItemPlacement("O'Brien", "寄件人"), ItemPlacement::defaults());
}

void TestPlacementStore::writingAgainReplacesTheRow()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const PlacementStore store(*db);
    ItemPlacement placement;
    placement.shown = true;
    store.writePlacement("EMS", "快递单号", placement);
    placement.box = QRect(1, 2, 3, 4);
    placement.shown = false;
    store.writePlacement("EMS", "快递单号", placement);
    // The second write updates the existing (EMS, 快递单号) row; a count of 1 shows no second row was
    // inserted.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub"), 1);
    // The read gives the second placement, including shown false, not the first one.
    QCOMPARE(store.readItemPlacement("EMS", "快递单号"), placement);
}

void TestPlacementStore::pickerIconRows()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const PlacementStore store(*db);
    // With no icon row, readPickerIcon gives no value rather than a default rectangle.
    QCOMPARE(store.readPickerIcon("EMS", PlacementStore::kSenderPickerIconRow), std::nullopt);

    store.writePickerIcon("EMS", PlacementStore::kSenderPickerIconRow, QRect(300, 40, 24, 24));
    store.writePlacement("EMS", "寄件人", ItemPlacement::defaults());
    // kSenderPickerIconRow is the row named 点击收件人, so reading by that literal name finds the icon
    // just written.
    QCOMPARE(store.readPickerIcon("EMS", "点击收件人"), std::optional<QRect>(QRect(300, 40, 24, 24)));
    // Icon rows carry no font, so ComFont stays empty.
    QCOMPARE(db->scalar("SELECT ComFont FROM ReportSub WHERE ItemName=?", {"点击收件人"}).toString(),
             QString());
    // An icon row reads back as shown although only its box was written.
    QVERIFY(store.readItemPlacement("EMS", "点击收件人").shown);

    const QList<NamedPlacement> rows = store.readNamedPlacements("EMS");
    QCOMPARE(rows.size(), 2);
    // Of the two rows, only the icon row is flagged pickerIcon.
    for (const NamedPlacement& row : rows)
        QCOMPARE(row.pickerIcon, row.itemName == "点击收件人");
}

void TestPlacementStore::placementsOfOneTemplateOnly()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const PlacementStore store(*db);
    ItemPlacement a;
    a.box = QRect(10, 10, 100, 20);
    ItemPlacement b;
    b.box = QRect(20, 40, 100, 20);
    store.writePlacement("EMS", "寄件人", a);
    store.writePlacement("EMS", "收件人", b);
    // The same item name under another template checks that readPlacements and removeAll stay
    // within one template.
    store.writePlacement("顺丰", "寄件人", b);
    const QHash<QString, ItemPlacement> all = store.readPlacements("EMS");
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.value("寄件人"), a);
    QCOMPARE(all.value("收件人"), b);
    store.removeAll("EMS");
    QVERIFY(store.readPlacements("EMS").isEmpty());
    // removeAll deleted only the EMS rows; 顺丰 keeps its one row.
    QCOMPARE(store.readPlacements("顺丰").size(), 1);
}

QTEST_GUILESS_MAIN(TestPlacementStore)
#include "tst_placement_store.moc"
