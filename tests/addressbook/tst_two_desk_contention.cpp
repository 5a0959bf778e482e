#include "address_book_fixture.h"

#include <QProcess>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// Two desks, each its own process with its own connection, save 500 times into the same group
// at the same time. Every save must succeed: contention may make a desk wait, never fail.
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
        for (const char* path : {"contact", "waybill"})
            QTest::newRow(qPrintable(engineName(engine) + " " + path)) << int(engine) << QString(path);
}

void TestTwoDeskContention::everySaveSucceeds()
{
    QFETCH(int, engine);
    QFETCH(QString, path);
    constexpr int kPerDesk = 500;
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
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
    const QString group = path == "contact" ? QStringLiteral("00000000") : QStringLiteral("00000");
    QCOMPARE(rowCount(*db, "Btype", "FLGroup=?", {group}), 2 * kPerDesk);
    QCOMPARE(db->scalar("SELECT COUNT(DISTINCT FLCode) FROM Btype").toInt(), 2 * kPerDesk);
    if (path == "waybill")
        QCOMPARE(db->scalar("SELECT MAX(FLCode) FROM ExpressList").toInt(), 2 * kPerDesk);
}

QTEST_GUILESS_MAIN(TestTwoDeskContention)
#include "tst_two_desk_contention.moc"
