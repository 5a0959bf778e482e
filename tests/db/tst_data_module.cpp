#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "shell/operation_log.h"
#include "test_databases.h"

#include <QtTest>
#include <thread>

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
    void fileOfAnotherKindIsNotFilledIn_data();
    void fileOfAnotherKindIsNotFilledIn();
    void twoDesksStartingOnANewHome();
    void newHomeIsPrivate();
    void postgresDatabasesAreSetUpOnce();

private:
    static ConnectIni sqliteIni(const AppHome& home)
    {
        return ConnectIni::read(home.connectIni(), home.dataDir());
    }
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
    QCOMPARE(again.config().scalar("SELECT COUNT(*) FROM Bill_Col WHERE BillName=?", {"测试窗口"}).toInt(),
             1);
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

void TestDataModule::fileOfAnotherKindIsNotFilledIn_data()
{
    QTest::addColumn<bool>("replaceMain");
    QTest::addColumn<bool>("foreign");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty main file") << true << false << "连接不到主数据";
    QTest::newRow("foreign main file") << true << true << "连接不到主数据";
    QTest::newRow("empty configuration file") << false << false << "连接不到配置数据";
    QTest::newRow("foreign configuration file") << false << true << "连接不到配置数据";
}

// A 0-byte or foreign file where a database belongs is reported like a missing one; nothing
// is created in it.
void TestDataModule::fileOfAnotherKindIsNotFilledIn()
{
    QFETCH(bool, replaceMain);
    QFETCH(bool, foreign);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const AppHome home(dir.path());
    {
        DataModule data(home, sqliteIni(home));
        QVERIFY(data.open());
    }
    const QString replaced = replaceMain ? home.mainDatabaseFile() : home.configDatabaseFile();
    for (const QString& suffix : {"", "-wal", "-shm"})
        QFile::remove(replaced + suffix);
    QFile file(replaced);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    if (foreign) {
        ConnectionSettings settings;
        settings.sqliteFile = replaced;
        Database other("foreign", settings);
        QVERIFY(other.open());
        other.exec("CREATE TABLE notes(text TEXT)");
    }

    DataModule data(home, sqliteIni(home));
    QVERIFY(!data.open());
    QCOMPARE(data.failureMessage(), message);
    ConnectionSettings settings;
    settings.sqliteFile = replaced;
    Database look("look", settings);
    QVERIFY(look.open());
    QCOMPARE(look.connection().tables(), foreign ? QStringList{"notes"} : QStringList{});
}

// Without serialised creation the later desk found one file of the two and refused to start.
void TestDataModule::twoDesksStartingOnANewHome()
{
    QTemporaryDir dir;
    const AppHome home(dir.filePath("home"));
    std::atomic<bool> go{false};
    QString failures[2];
    const auto desk = [&](int n) {
        while (!go)
            std::this_thread::yield();
        DataModule data(home, sqliteIni(home));
        if (!data.open())
            failures[n] = data.failureMessage() + " " + data.failureDetail();
        else if (data.main().scalar("SELECT COUNT(*) FROM LoginUser").toInt() != 1)
            failures[n] = "administrator missing";
    };
    std::thread first(desk, 0);
    std::thread second(desk, 1);
    go = true;
    first.join();
    second.join();
    QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
    QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
}

void TestDataModule::newHomeIsPrivate()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#endif
    QTemporaryDir dir;
    const AppHome home(dir.filePath("home"));
    DataModule data(home, sqliteIni(home));
    QVERIFY(data.open());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    for (const QString& path : {home.dataDir(), home.mainDatabaseFile(), home.configDatabaseFile(),
                                home.mainDatabaseFile() + "-wal"})
        QVERIFY2(QFileInfo::exists(path) && (QFile::permissions(path) & others) == 0, qPrintable(path));
    QVERIFY(QFile::permissions(home.dataDir()) & QFileDevice::ExeOwner);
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
