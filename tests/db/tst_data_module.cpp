#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "shell/operation_log.h"
#include "test_databases.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestDataModule : public QObject
{
    Q_OBJECT

private slots:
    void firstStartCreatesSeededDatabases();
    void secondStartKeepsData();
    void lostDatabaseIsReported_data();
    void lostDatabaseIsReported();
    void unusableHomeIsReported();
    void postgresDatabasesAreSetUpOnce();

private:
    static ConnectIni sqliteIni(const AppHome& home) { return ConnectIni::read(home.connectIni(), home.dataDir()); }
};

void TestDataModule::firstStartCreatesSeededDatabases()
{
    QTemporaryDir dir;
    const AppHome home(dir.filePath("home"));
    DataModule data(home, sqliteIni(home));
    QVERIFY2(data.open(), qPrintable(data.failureDetail()));
    QVERIFY(data.connected());
    QVERIFY(QFileInfo::exists(home.mainDatabaseFile()));
    QVERIFY(QFileInfo::exists(home.configDatabaseFile()));
    for (const QString& folder : {home.reportDir(), home.picturesDir(), home.backupDir()})
        QVERIFY(QFileInfo(folder).isDir());
    const ConfigurationString conf = loadConfigurationString(data.main());
    QCOMPARE(conf.kindMarker(), QString("KDDDY"));
    QCOMPARE(conf.databaseVersion(), QString("20160506"));
    QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM ReportItem").toInt(), 104);
    QVERIFY(data.config().hasTable("Bill_Col"));
}

void TestDataModule::secondStartKeepsData()
{
    QTemporaryDir dir;
    const AppHome home(dir.path());
    {
        DataModule data(home, sqliteIni(home));
        QVERIFY(data.open());
        writeOperationLog(data.main(), "00000", "系统", "主窗体", {"登录"});
        data.config().exec("INSERT INTO Bill_Col(BillName) VALUES(?)", {"测试窗口"});
    }
    DataModule again(home, sqliteIni(home));
    QVERIFY(again.open());
    QCOMPARE(again.main().scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 1);
    QCOMPARE(again.main().scalar("SELECT COUNT(*) FROM LoginUser").toInt(), 1);
    QCOMPARE(again.config().scalar("SELECT COUNT(*) FROM Bill_Col WHERE BillName=?", {"测试窗口"}).toInt(), 1);
}

void TestDataModule::lostDatabaseIsReported_data()
{
    QTest::addColumn<bool>("removeMain");
    QTest::addColumn<QString>("message");
    QTest::newRow("configuration file gone") << false << "连接不到配置数据";
    QTest::newRow("main file gone") << true << "连接不到主数据";
}

void TestDataModule::lostDatabaseIsReported()
{
    QFETCH(bool, removeMain);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const AppHome home(dir.path());
    {
        DataModule data(home, sqliteIni(home));
        QVERIFY(data.open());
    }
    const QString lost = removeMain ? home.mainDatabaseFile() : home.configDatabaseFile();
    QVERIFY(QFile::remove(lost));
    QFile::remove(lost + "-wal");
    QFile::remove(lost + "-shm");

    DataModule data(home, sqliteIni(home));
    QVERIFY(!data.open());
    QVERIFY(!data.connected());
    QCOMPARE(data.failureMessage(), message);
    // Nothing was made up in place of the lost file.
    QVERIFY(!QFileInfo::exists(lost));
}

void TestDataModule::unusableHomeIsReported()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const AppHome home(dir.filePath("file/home"));
    DataModule data(home, sqliteIni(home));
    QVERIFY(!data.open());
    QCOMPARE(data.failureMessage(), QString("连接不到主数据"));
}

void TestDataModule::postgresDatabasesAreSetUpOnce()
{
    if (!postgresAvailable())
        QSKIP("no PostgreSQL test server in this run");
    ScratchDatabase mainDb{Engine::Postgres};
    ScratchDatabase configDb{Engine::Postgres};
    QTemporaryDir dir;
    const AppHome home(dir.path());
    ConnectIni ini;
    ini.mainDatabase = mainDb.settings();
    ini.configDatabase = configDb.settings();
    for (int start = 0; start < 2; ++start) {
        DataModule data(home, ini);
        QVERIFY2(data.open(), qPrintable(data.failureDetail()));
        QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM ReportItem").toInt(), 104);
        QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM CONF").toInt(), 1);
        QVERIFY(data.config().hasTable("Bill_Col"));
    }
    // The SQLite files are not involved.
    QVERIFY(!QFileInfo::exists(home.mainDatabaseFile()));
}

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_data_module.moc"
