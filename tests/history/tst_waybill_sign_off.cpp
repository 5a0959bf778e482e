/*
 * Tests WaybillSignOff against a fresh ExpressList table on every database engine. Each run
 * creates the schema and inserts two unsigned rows, then checks the Sign and SignTime columns
 * directly. signNow returns the time it wrote and an invalid QDateTime on failure. signAt and
 * unsign report success as a bool.
 */
#include "db/database.h"
#include "db/schema.h"
#include "engine_rows.h"
#include "history/waybill_sign_off.h"
#include "test_databases.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestWaybillSignOff : public QObject
{
    Q_OBJECT

private slots:
    // addEngineRows supplies one data row per engine, so each test runs once per engine.
    void signsAndUnsignsByKey_data() { addEngineRows(); }
    void signsAndUnsignsByKey();
    void unknownKeyChangesNothing_data() { addEngineRows(); }
    void unknownKeyChangesNothing();
};

namespace {

std::unique_ptr<Database> historyDatabase(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    // FLCode and PaLi differ in each row (1/1 and 2/5), so a lookup by the wrong column would hit
    // the wrong row or none.
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName,Sign) VALUES(?,?,?,?)", {1, 1, "EMS", false});
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName,Sign) VALUES(?,?,?,?)", {2, 5, "顺丰", false});
    return db;
}

bool isSigned(const Database& db, int paLi)
{
    return db.scalar("SELECT Sign FROM ExpressList WHERE PaLi=?", {paLi}).toBool();
}

} // namespace

void TestWaybillSignOff::signsAndUnsignsByKey()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    const WaybillSignOff signOff(*db);

    // The written time is only required to fall within five seconds either side of the call.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime written = signOff.signNow(5);
    QVERIFY(written.isValid());
    QVERIFY(written >= before && written <= QDateTime::currentDateTime().addSecs(5));
    QVERIFY(isSigned(*db, 5));
    QVERIFY(!isSigned(*db, 1));

    // signAt must store exactly the time it is given, down to the second.
    const QDateTime fromPage(QDate(2026, 3, 4), QTime(17, 5, 9));
    QVERIFY(signOff.signAt(1, fromPage));
    QCOMPARE(db->scalar("SELECT SignTime FROM ExpressList WHERE PaLi=?", {1}).toDateTime(), fromPage);

    QVERIFY(signOff.unsign(5));
    QVERIFY(!isSigned(*db, 5));
    // Unsigning also clears SignTime to NULL, not just the flag.
    QVERIFY(db->scalar("SELECT SignTime FROM ExpressList WHERE PaLi=?", {5}).isNull());
}

void TestWaybillSignOff::unknownKeyChangesNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    const WaybillSignOff signOff(*db);
    // Key 2 exists only as an FLCode, so all three calls must fail and leave every row unsigned.
    QVERIFY(!signOff.signNow(2).isValid());
    QVERIFY(!signOff.signAt(2, QDateTime::currentDateTime()));
    QVERIFY(!signOff.unsign(2));
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList WHERE Sign=?", {true}).toInt(), 0);
}

QTEST_GUILESS_MAIN(TestWaybillSignOff)
#include "tst_waybill_sign_off.moc"
