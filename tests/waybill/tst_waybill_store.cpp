/*
 * Tests how a waybill record maps catalogue items to ExpressList columns, and how the store
 * numbers, writes and reads back waybills. Each data-driven slot gets its engine rows from
 * addEngineRows. It then builds a scratch database holding only the schema and the item catalogue
 * through catalogueDatabase, so every test starts with an empty ExpressList.
 */
#include "db/sql_values.h"
#include "engine_rows.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_store.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestWaybillStore : public QObject
{
    Q_OBJECT

private slots:
    void itemValuesGoToTheirColumns();
    void serialsStartAtOneAndKeepPaLiEqual_data() { addEngineRows(); }
    void serialsStartAtOneAndKeepPaLiEqual();
    void everyItemRoundTrips_data() { addEngineRows(); }
    void everyItemRoundTrips();
    void serialSkipsPaLiTakenByAnImport_data() { addEngineRows(); }
    void serialSkipsPaLiTakenByAnImport();
};

namespace {

// A waybill with a distinct value in every item: texts name their index, the date and the
// odd tick boxes are set.
WaybillRecord fullWaybill()
{
    WaybillRecord w;
    // The quotes in the name and texts check that quoted values come back equal after a store and
    // read.
    w.setTemplateName("EMS 'international'");
    for (int index = 0; index < ItemCatalogue::kItemCount; ++index) {
        switch (ItemCatalogue::kindOf(index)) {
        case ItemKind::DateTimePicker:
            w.setItemValue(index, QDate(2024, 2, 29));
            break;
        case ItemKind::CheckBox:
            // Odd indexes are ticked, so both ticked and unticked boxes take part in the round
            // trip.
            w.setItemValue(index, index % 2 == 1);
            break;
        default:
            // Each text names its index, so a value stored in the wrong column shows up as a
            // mismatch. For example, index 40 gives "值40 'x'", which the round trip test later
            // reads straight from QT4.
            w.setItemValue(index, QStringLiteral("值%1 'x'").arg(index));
        }
    }
    return w;
}

} // namespace

void TestWaybillStore::itemValuesGoToTheirColumns()
{
    WaybillRecord w;
    w.setItemValue(ItemCatalogue::kSenderChooser, "张三");
    QCOMPARE(w.text("ZY1"), QString("张三"));
    // The sender chooser and the sender name share column ZY1, so setting the name changes what
    // the chooser reads.
    w.setItemValue(ItemCatalogue::kSenderName, "李四");
    QCOMPARE(w.itemValue(ItemCatalogue::kSenderChooser).toString(), QString("李四"));
    w.setItemValue(ItemCatalogue::kWaybillNumber, "EM123456799CN");
    QCOMPARE(w.text("QT4"), QString("EM123456799CN"));
    w.setItemValue(ItemCatalogue::kCalendar, QString("2024-03-01"));
    QCOMPARE(w.calendarDate(), QDate(2024, 3, 1));
    w.setItemValue(ItemCatalogue::kFirstTickBox, true);
    w.setItemValue(ItemCatalogue::kLastTickBox, true);
    // The first and last tick boxes map to ticked(1) and ticked(20). Box 2 is never set, so it
    // stays clear.
    QVERIFY(w.ticked(1) && w.ticked(20) && !w.ticked(2));
    QCOMPARE(w.itemValue(ItemCatalogue::kLastTickBox), QVariant(true));
    w.setItemValue(ItemCatalogue::kFirstTickBox, false);
    QVERIFY(!w.ticked(1));
    // Index 104 yields an invalid QVariant rather than a value.
    QVERIFY(!w.itemValue(104).isValid());
    // Empty and unset are the same.
    w.setText("ZY2", "");
    WaybillRecord other = w;
    // other holds a non-empty text first, so the equality shows that clearing with a null string
    // leaves no trace.
    other.setText("ZY2", "x");
    other.setText("ZY2", QString());
    QCOMPARE(other, w);
}

void TestWaybillStore::serialsStartAtOneAndKeepPaLiEqual()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const WaybillStore store(*db);
    // On an empty table the next serial is 1. insert returns the serial and also writes it into
    // the record, along with today's date when no add date was set.
    QCOMPARE(store.nextSerial(), 1);
    WaybillRecord first;
    first.setTemplateName("EMS");
    QCOMPARE(store.insert(first), 1);
    QCOMPARE(first.serial(), 1);
    QCOMPARE(first.addDate(), QDate::currentDate());
    WaybillRecord second;
    // An add date that is already set is kept and not replaced by today.
    second.setAddDate(QDate(2020, 1, 31));
    QCOMPARE(store.insert(second), 2);
    // Every inserted row gets the same number in FLCode and PaLi.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList WHERE FLCode=PaLi"), 2);
    QCOMPARE(store.read(2)->addDate(), QDate(2020, 1, 31));
    // A serial with no row reads back as an empty optional.
    QVERIFY(!store.read(3));
    QVERIFY(!store.read(1)->isSigned());
}

void TestWaybillStore::everyItemRoundTrips()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const WaybillStore store(*db);
    WaybillRecord w = fullWaybill();
    w.setSigned(true, QDateTime(QDate(2024, 3, 2), QTime(9, 30, 15)));
    Transaction transaction(*db);
    const int serial = store.insert(w);
    transaction.commit();

    const std::optional<WaybillRecord> back = store.read(serial);
    QVERIFY(back);
    QCOMPARE(*back, w);
    for (int index = 0; index < ItemCatalogue::kItemCount; ++index)
        QCOMPARE(back->itemValue(index), w.itemValue(index));
    // The shared name columns hold the name box's value.
    QCOMPARE(back->itemValue(ItemCatalogue::kSenderChooser).toString(), QString("值1 'x'"));
    // These queries check the table itself: QT4 holds item 40's text, and QY1 holds the date,
    // which is read back through readDate.
    QCOMPARE(db->scalar("SELECT QT4 FROM ExpressList").toString(), QString("值40 'x'"));
    QCOMPARE(readDate(db->scalar("SELECT QY1 FROM ExpressList")), QDate(2024, 2, 29));
}

void TestWaybillStore::serialSkipsPaLiTakenByAnImport()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    // An imported row numbered by PaLi only.
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName) VALUES(?,?,?)", {3, 7, "import"});
    WaybillRecord w;
    // The new serial is 8, one past the imported PaLi of 7, not one past its FLCode of 3. The new
    // row's PaLi gets the same 8.
    QCOMPARE(WaybillStore(*db).insert(w), 8);
    QCOMPARE(db->scalar("SELECT PaLi FROM ExpressList WHERE FLCode=?", {8}).toInt(), 8);
}

QTEST_GUILESS_MAIN(TestWaybillStore)
#include "tst_waybill_store.moc"
