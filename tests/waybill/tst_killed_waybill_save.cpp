#include "db/schema.h"
#include "engine_rows.h"
#include "test_databases.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// A desk saving waybills in a loop is killed (SIGKILL) in the middle of its work, three times
// over on one database. Whatever instant the kill hits, the database stays sound and holds whole
// saves only: every waybill with its sender, its recipient and its log row, and no contact or
// log row of a save that did not finish.
class TestKilledWaybillSave : public QObject
{
    Q_OBJECT

private slots:
    void onlyWholeSavesRemain_data() { addEngineRows(); }
    void onlyWholeSavesRemain();
};

namespace {

int count(const Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

// Starts a desk that saves far more waybills than it gets time for.
void startDesk(QProcess& desk, Engine engine, const QString& where, const QString& name)
{
    desk.start(PARVEL_CONTENTION_DESK,
               {engineName(engine), where, QStringLiteral("waybill"), name, QStringLiteral("1000000")});
    QVERIFY2(desk.waitForStarted(), qPrintable(desk.errorString()));
}

} // namespace

void TestKilledWaybillSave::onlyWholeSavesRemain()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    {
        auto db = scratch.connect();
        createSchema(*db, DatabaseRole::Main);
        db->exec(
            "INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Suffix,Effect,Qty) VALUES(?,?,?,?,?,?,?)",
            {"示例模板", true, "EM", "1", "CN", "", 1});
    }
    const QString where =
        Engine(engine) == Engine::Sqlite ? scratch.settings().sqliteFile : scratch.settings().databaseName;
    auto watcher = scratch.connect();
    int saved = 0;
    for (int round = 0; round < 3; ++round) {
        QProcess desk;
        startDesk(desk, Engine(engine), where, QStringLiteral("第%1轮").arg(round));
        // Let it save a few dozen waybills, then kill it at an arbitrary moment of its loop.
        const int target = saved + 30 + int(QRandomGenerator::global()->bounded(30));
        QVERIFY(QTest::qWaitFor([&] { return count(*watcher, "SELECT COUNT(*) FROM ExpressList") >= target; },
                                120000));
        QTest::qWait(int(QRandomGenerator::global()->bounded(40)));
        QCOMPARE(desk.state(), QProcess::Running);
        desk.kill();
        QVERIFY(desk.waitForFinished());
        QCOMPARE(desk.exitStatus(), QProcess::CrashExit);
        saved = count(*watcher, "SELECT COUNT(*) FROM ExpressList");
    }

    auto db = scratch.connect();
    if (Engine(engine) == Engine::Sqlite)
        QCOMPARE(db->scalar("PRAGMA integrity_check").toString(), QString("ok"));
    const int waybills = count(*db, "SELECT COUNT(*) FROM ExpressList");
    QVERIFY(waybills >= saved);
    // Each save added a new sender, a new recipient and one log row, nothing else.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype WHERE FLGroup='00000'"), waybills);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype WHERE FLGroup='00000'"), waybills);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), waybills);
    // ... and they belong to the waybills that remain.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList e WHERE NOT EXISTS"
                        "(SELECT 1 FROM Ztype z WHERE z.ZY1=e.ZY1 AND z.FLGroup='00000')"),
             0);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList e WHERE NOT EXISTS"
                        "(SELECT 1 FROM Btype b WHERE b.DW1=e.DW1 AND b.FLGroup='00000')"),
             0);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList e WHERE NOT EXISTS (SELECT 1 FROM CaZuLog l "
                        "WHERE l.Val3=e.ZY1 AND l.Val5='快递单号:'||e.QT4)"),
             0);
    QCOMPARE(count(*db, "SELECT MAX(FLCode) FROM ExpressList"), waybills);

    // The database goes on: a new desk saves after the last whole waybill.
    QProcess desk;
    desk.start(PARVEL_CONTENTION_DESK, {engineName(Engine(engine)), where, "waybill", "之后", "1"});
    QVERIFY(desk.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(desk.readAllStandardOutput()).trimmed(), QString("1 0"));
    QCOMPARE(count(*db, "SELECT MAX(FLCode) FROM ExpressList"), waybills + 1);
}

QTEST_GUILESS_MAIN(TestKilledWaybillSave)
#include "tst_killed_waybill_save.moc"
