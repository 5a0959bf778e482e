#include "address_book_fixture.h"

#include <QProcess>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// Two desks, each its own process with its own connection, save 500 times into the same group
// at the same time: contacts in the address book, waybills with their new contacts, or quick
// saves. Every save must succeed (contention may make a desk wait, never fail) and no code or
// serial is given twice.
class TestTwoDeskContention : public QObject
{
    Q_OBJECT

private slots:
    void everySaveSucceeds_data();
    void everySaveSucceeds();
};

void TestTwoDeskContention::everySaveSucceeds_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("path");
    for (Engine engine : testEngines())
        for (const char* path : {"contact", "waybill", "quick"})
            QTest::newRow(qPrintable(engineName(engine) + " " + path)) << int(engine) << QString(path);
}

void TestTwoDeskContention::everySaveSucceeds()
{
    QFETCH(int, engine);
    QFETCH(QString, path);
    constexpr int kPerDesk = 500;
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    db->exec("INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Suffix,Effect,Qty) VALUES(?,?,?,?,?,?,?)",
             {"示例模板", true, "EM", "1", "CN", "", 1});
    const QString where =
        Engine(engine) == Engine::Sqlite ? scratch.settings().sqliteFile : scratch.settings().databaseName;

    QProcess desks[2];
    for (int n = 0; n < 2; ++n)
        desks[n].start(PARVEL_CONTENTION_DESK,
                       {engineName(Engine(engine)), where, path,
                        n == 0 ? QStringLiteral("甲") : QStringLiteral("乙"), QString::number(kPerDesk)});
    int saved = 0;
    for (QProcess& desk : desks) {
        QVERIFY(desk.waitForFinished(240000));
        const QString errors = QString::fromUtf8(desk.readAllStandardError());
        const QStringList counts = QString::fromUtf8(desk.readAllStandardOutput()).split(' ');
        QVERIFY2(desk.exitCode() == 0 && counts.size() == 2, qPrintable(errors));
        QVERIFY2(counts.at(1).trimmed() == "0", qPrintable(counts.join(' ') + errors));
        saved += counts.at(0).toInt();
    }
    QCOMPARE(saved, 2 * kPerDesk);
    if (path == "contact") {
        QCOMPARE(rowCount(*db, "Btype", "FLGroup=?", {"00000000"}), 2 * kPerDesk);
        QCOMPARE(db->scalar("SELECT COUNT(DISTINCT FLCode) FROM Btype").toInt(), 2 * kPerDesk);
        return;
    }
    // Every quick-saved contact got its own code, every waybill its own serial.
    const QStringList tables = path == "waybill" ? QStringList{"Btype", "Ztype"} : QStringList{"Ztype"};
    for (const QString& table : tables) {
        QCOMPARE(rowCount(*db, table, "FLGroup=?", {"00000"}), 2 * kPerDesk);
        QCOMPARE(db->scalar("SELECT COUNT(DISTINCT FLCode) FROM " + table + " WHERE FLGroup='00000'").toInt(),
                 2 * kPerDesk);
        QCOMPARE(db->scalar("SELECT MAX(FLCode) FROM " + table + " WHERE FLGroup='00000'").toString(),
                 QStringLiteral("%1").arg(2 * kPerDesk, 5, 10, QLatin1Char('0')));
    }
    QCOMPARE(rowCount(*db, "CaZuLog"), 2 * kPerDesk);
    if (path == "waybill") {
        QCOMPARE(rowCount(*db, "ExpressList"), 2 * kPerDesk);
        QCOMPARE(db->scalar("SELECT MAX(FLCode) FROM ExpressList").toInt(), 2 * kPerDesk);
        QCOMPARE(db->scalar("SELECT COUNT(DISTINCT PaLi) FROM ExpressList").toInt(), 2 * kPerDesk);
        // The last save committed is a desk's last one: its number is the template's current one.
        QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp").toString(),
                 QStringLiteral("%1").arg(kPerDesk - 1, 9, 10, QLatin1Char('0')));
    }
}

QTEST_GUILESS_MAIN(TestTwoDeskContention)
#include "tst_two_desk_contention.moc"
