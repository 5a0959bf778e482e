#include "../admin/admin_fixture.h"
#include "waybill/demo_template.h"

#include <QProcess>
#include <QThread>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// parvel-batch run by two desks on one database at once, each its own process: two saves of a
// data file on a numbered template, or a reading run while another desk keeps a save open.
class TestBatchTwoDesks : public QObject
{
    Q_OBJECT

private slots:
    void twoSavesNumberEveryWaybillOnce_data() { engineRows(); }
    void twoSavesNumberEveryWaybillOnce();
    void readingRunsWhileAnotherDeskSaves_data() { engineRows(); }
    void readingRunsWhileAnotherDeskSaves();
    void saveWaitsForAnotherDesksSave_data() { engineRows(); }
    void saveWaitsForAnotherDesksSave();

private:
    static void engineRows()
    {
        QTest::addColumn<int>("engine");
        for (Engine engine : testEngines())
            QTest::newRow(qPrintable(engineName(engine))) << int(engine);
    }

    // The home opened once as a new desk opens it: seeded with the demo template "示例模板",
    // numbered SF + 1000, 1001 ... when `numbered`.
    static std::unique_ptr<DataModule> openHome(const AdminHome& home, bool numbered = true)
    {
        auto data = std::make_unique<DataModule>(
            home.home(), ConnectIni::read(home.home().connectIni(), home.home().dataDir()), &addDemoTemplate);
        if (!data->open())
            throw std::runtime_error(data->failureDetail().toStdString());
        if (numbered)
            data->main().exec(
                "UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Suffix=?,Effect=?,Qty=? WHERE FullName=?",
                {true, "SF", "1000", "", "", 1, "示例模板"});
        return data;
    }

    // A data file of `rows` waybills, recipients named desk + row.
    static QString dataFile(const AdminHome& home, const QString& desk, int rows)
    {
        QByteArray text("寄件人,收件人,收件人地址\n");
        for (int row = 0; row < rows; ++row)
            text += QStringLiteral("张三,%1%2,广州市天河区\n").arg(desk).arg(row).toUtf8();
        return writeTestFile(QDir(home.home().path()).filePath(desk + ".csv"), text);
    }

    static void start(QProcess& process, const AdminHome& home, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(PARVEL_BATCH), QStringList{"--home", home.home().path()} + arguments);
    }

    static QStringList saveArguments(const QString& data)
    {
        return {"waybill", "--template", "示例模板", "--data", data, "--save"};
    }
};

// Each desk's rows continue after the other desk's: no number is given twice and the template's
// current number counts every waybill.
void TestBatchTwoDesks::twoSavesNumberEveryWaybillOnce()
{
    QFETCH(int, engine);
    constexpr int kRows = 500;
    AdminHome home{Engine(engine)};
    auto data = openHome(home);
    QProcess desks[2];
    for (int n = 0; n < 2; ++n)
        start(desks[n], home, saveArguments(dataFile(home, n == 0 ? "甲" : "乙", kRows)));
    for (QProcess& desk : desks) {
        QVERIFY(desk.waitForFinished(240000));
        QVERIFY2(desk.exitCode() == 0, desk.readAllStandardError().constData());
    }
    const Database& main = data->main();
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM ExpressList").toInt(), 2 * kRows);
    QCOMPARE(main.scalar("SELECT COUNT(DISTINCT QT4) FROM ExpressList").toInt(), 2 * kRows);
    QCOMPARE(main.scalar("SELECT MIN(QT4) FROM ExpressList").toString(), QString("SF1001"));
    QCOMPARE(main.scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {"示例模板"}).toString(),
             QString::number(1000 + 2 * kRows));
    // Nobody logs in to parvel-batch: its log rows name it and the system user.
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM CaZuLog WHERE CZFLCode=?",
                         {"批处理:" + qEnvironmentVariable("USER")})
                 .toInt(),
             2 * kRows);
}

// Opening the databases and printing saved waybills take no write lock: another desk's save in
// progress (an open write transaction) holds neither up.
void TestBatchTwoDesks::readingRunsWhileAnotherDeskSaves()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto data = openHome(home, false);
    QProcess first;
    start(first, home, saveArguments(dataFile(home, "甲", 2)));
    QVERIFY(first.waitForFinished(60000));
    QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());

    Transaction otherDesk(data->main());
    data->main().exec("INSERT INTO ExpressList(FLCode,PaLi) VALUES(?,?)", {99, 99});
    QProcess reader;
    const QString pdf = QDir(home.home().path()).filePath("read.pdf");
    start(reader, home, {"waybill", "--serial", "1", "--serial", "2", "--pdf", pdf});
    const bool finished = reader.waitForFinished(60000);
    if (!finished)
        reader.kill();
    QVERIFY2(finished && reader.exitCode() == 0, reader.readAllStandardError().constData());
    QVERIFY(QFile::exists(pdf));
}

// A save that finds another desk's save in progress waits for it instead of giving up after a
// few seconds, and saves after it.
void TestBatchTwoDesks::saveWaitsForAnotherDesksSave()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto data = openHome(home);
    QProcess saver;
    {
        Transaction otherDesk(data->main());
        data->main().lockSerial("ExpressList");
        data->main().exec("INSERT INTO ExpressList(FLCode,PaLi) VALUES(?,?)", {1, 1});
        start(saver, home, saveArguments(dataFile(home, "乙", 3)));
        QVERIFY(saver.waitForStarted());
        // Longer than the few seconds a desk used to wait for the database.
        QThread::sleep(7);
        QCOMPARE(saver.state(), QProcess::Running);
        otherDesk.commit();
    }
    QVERIFY(saver.waitForFinished(60000));
    QVERIFY2(saver.exitCode() == 0, saver.readAllStandardError().constData());
    QCOMPARE(data->main().scalar("SELECT COUNT(*) FROM ExpressList").toInt(), 4);
    QCOMPARE(data->main().scalar("SELECT MAX(FLCode) FROM ExpressList").toInt(), 4);
}

QTEST_GUILESS_MAIN(TestBatchTwoDesks)
#include "tst_batch_two_desks.moc"
