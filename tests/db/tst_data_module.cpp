/*
 * Tests DataModule, which opens the main and configuration databases of an AppHome, creating and
 * seeding them on first start. sqliteIni reads connect.ini from the home, so each module runs on
 * SQLite files inside a temporary folder. The PostgreSQL cases replace both connections with
 * scratch server databases. Many tests open once inside a block so the module is destroyed and its
 * files closed, then change the files and open a second module to see how it reacts. Failures are
 * read through failureMessage, with failureDetail added to assertion messages.
 */
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "shell/operation_log.h"
#include "test_databases.h"
#include "test_files.h"

#include <QSqlQuery>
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
    void newHomeIsPrivate_data();
    void newHomeIsPrivate();
    void postgresDatabasesAreSetUpOnce();
    void indispensableRowsArePutBack_data();
    void indispensableRowsArePutBack();

private:
    static ConnectIni sqliteIni(const AppHome& home)
    {
        return ConnectIni::read(home.connectIni(), home.dataDir());
    }
};

// A first open in a home that does not exist yet must create the folder tree, both database files
// and the seed data: the configuration string, 104 ReportItem rows and the Bill_Col table.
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

// The first module is destroyed at the end of the block before the second opens. One log row, the
// single seeded login and the added Bill_Col row must all survive the reopen, none doubled or
// lost.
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
    // The -wal and -shm companions are removed too, so no journal files of the lost database
    // remain.
    QFile::remove(lost + "-wal");
    QFile::remove(lost + "-shm");

    // Opening must fail with the message naming the lost database rather than create a fresh empty
    // one.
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
    // A plain file stands where the home's parent folder should be, so nothing can be created
    // under it, and the module reports that it cannot reach the main data.
    const AppHome home(dir.filePath("file/home"));
    DataModule data(home, sqliteIni(home));
    QVERIFY(!data.open());
    QCOMPARE(data.failureMessage(), QString("连接不到主数据"));
}

void TestDataModule::fileOfAnotherKindIsNotFilledIn_data()
{
    QTest::addColumn<bool>("replaceMain");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Builds eight rows: four kinds of wrong file for each of the two databases. Each expects the
    // message of the replaced database, and each row name joins the database and the kind.
    for (bool main : {true, false}) {
        const QString message = main ? "连接不到主数据" : "连接不到配置数据";
        const QString which = main ? "main " : "configuration ";
        QTest::newRow(qPrintable(which + "empty file")) << main << "empty" << message;
        QTest::newRow(qPrintable(which + "foreign database")) << main << "notes" << message;
        // Another program's database that happens to have a table CONF with a row.
        QTest::newRow(qPrintable(which + "foreign database with CONF")) << main << "conf" << message;
        QTest::newRow(qPrintable(which + "text file")) << main << "text" << message;
    }
}

// A 0-byte or foreign file where a database belongs is reported like a missing one; it stays as
// it was, byte for byte (no journal mode switched, no table created in it).
void TestDataModule::fileOfAnotherKindIsNotFilledIn()
{
    QFETCH(bool, replaceMain);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const AppHome home(dir.path());
    {
        DataModule data(home, sqliteIni(home));
        QVERIFY(data.open());
    }
    const QString replaced = replaceMain ? home.mainDatabaseFile() : home.configDatabaseFile();
    // All three SQLite files are removed first, so the replacement is the only file left. The
    // empty kind leaves a 0-byte file.
    for (const QString& suffix : {"", "-wal", "-shm"})
        QFile::remove(replaced + suffix);
    QFile file(replaced);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (kind == "text")
        file.write("Name,Phone\n张三,13800138000\n");
    file.close();
    if (kind == "notes" || kind == "conf") {
        const QString sql =
            kind == "notes" ? "CREATE TABLE notes(text TEXT)" : "CREATE TABLE CONF(Configured TEXT)";
        // A separate connection named foreign writes the foreign tables. It is closed and the
        // handle cleared before removeDatabase, because Qt warns when a connection is removed
        // while a QSqlDatabase copy still refers to it.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        other.setDatabaseName(replaced);
        QVERIFY(other.open());
        QVERIFY(QSqlQuery(other).exec(sql));
        QVERIFY(QSqlQuery(other).exec(kind == "notes"
                                          ? "INSERT INTO notes VALUES('x')"
                                          : "INSERT INTO CONF VALUES('settings of another program')"));
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase("foreign");
    }
    // The bytes before the open are kept, so the comparison below proves the module wrote nothing
    // into the file, and no -wal file may appear.
    const QByteArray before = readTestFile(replaced);

    DataModule data(home, sqliteIni(home));
    QVERIFY(!data.open());
    QCOMPARE(data.failureMessage(), message);
    QCOMPARE(readTestFile(replaced), before);
    QVERIFY(!QFileInfo::exists(replaced + "-wal"));
}

// Without serialised creation the later desk found one file of the two and refused to start.
void TestDataModule::twoDesksStartingOnANewHome()
{
    QTemporaryDir dir;
    const AppHome home(dir.filePath("home"));
    std::atomic<bool> go{false};
    QString failures[2];
    // Each thread spins on go and then opens the same new home. It records a failure text, and an
    // empty text means that desk started and found exactly one LoginUser row.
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
    // Setting go only after both threads exist lets them start opening as close together as
    // possible.
    go = true;
    first.join();
    second.join();
    QVERIFY2(failures[0].isEmpty(), qPrintable(failures[0]));
    QVERIFY2(failures[1].isEmpty(), qPrintable(failures[1]));
}

void TestDataModule::newHomeIsPrivate_data()
{
    QTest::addColumn<bool>("madeBefore");
    QTest::newRow("new home") << false;
    // A home of an older version: folders 0755, databases and PDFs 0644.
    QTest::newRow("older home") << true;
}

// Group and others must have no rights on the home folders, both database files, the main -wal
// file and, for an older home, an existing PDF. Owners must keep execute on folders so they can
// still enter them. The older-home row loosens every mode first, so passing shows that opening
// tightens modes already on disk, not only at creation.
void TestDataModule::newHomeIsPrivate()
{
#ifndef Q_OS_UNIX
    QSKIP("file modes are a Unix matter");
#endif
    QFETCH(bool, madeBefore);
    QTemporaryDir dir;
    const AppHome home(dir.filePath("home"));
    const QString pdf = QDir(home.reportDir()).filePath("快递单.pdf");
    const QStringList folders{home.path(), home.dataDir(), home.reportDir(), home.picturesDir(),
                              home.backupDir()};
    const QStringList files{home.mainDatabaseFile(), home.configDatabaseFile(), pdf};
    if (madeBefore) {
        {
            DataModule data(home, sqliteIni(home));
            QVERIFY(data.open());
        }
        writeTestFile(pdf, "%PDF-1.4");
        const auto open = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                          QFileDevice::ReadOther;
        for (const QString& folder : folders)
            QVERIFY(QFile::setPermissions(folder, open | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                      QFileDevice::ExeOther));
        for (const QString& file : files)
            QVERIFY(QFile::setPermissions(file, open));
    }
    DataModule data(home, sqliteIni(home));
    QVERIFY(data.open());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The -wal file is listed, so it must exist after opening, which means the main database is in
    // write-ahead mode.
    QStringList paths = folders + QStringList{home.mainDatabaseFile(), home.configDatabaseFile(),
                                              home.mainDatabaseFile() + "-wal"};
    if (madeBefore)
        paths << pdf;
    for (const QString& path : paths)
        QVERIFY2(QFileInfo::exists(path) && (QFile::permissions(path) & others) == 0, qPrintable(path));
    for (const QString& folder : folders)
        QVERIFY(QFile::permissions(folder) & QFileDevice::ExeOwner);
}

// Two opens in a row on the same pair of server databases must find the seed data exactly once
// each time: 104 items and one CONF row, not a second copy.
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

void TestDataModule::indispensableRowsArePutBack_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("emptied");
    // One row per engine and per indispensable table, named from both with addRow.
    for (Engine engine : testEngines())
        for (const char* table : {"ReportItem", "LoginUser", "Ztype"})
            QTest::addRow("%s %s", qPrintable(engineName(engine)), table) << int(engine) << QString(table);
}

// Rows the program cannot work without, deleted by hand or by another tool, are back at the next
// start: the item catalogue, the administrator (his staff row and his login). The user's own
// lists stay as the user left them.
void TestDataModule::indispensableRowsArePutBack()
{
    QFETCH(int, engine);
    QFETCH(QString, emptied);
    QTemporaryDir dir;
    const AppHome home(dir.path());
    // The scratch servers are held in unique_ptr so they exist only for PostgreSQL rows and live
    // to the end of the test. For SQLite, the ini from the home is used unchanged.
    std::unique_ptr<ScratchDatabase> mainDb, configDb;
    ConnectIni ini = sqliteIni(home);
    if (Engine(engine) == Engine::Postgres) {
        mainDb = std::make_unique<ScratchDatabase>(Engine::Postgres);
        configDb = std::make_unique<ScratchDatabase>(Engine::Postgres);
        ini.mainDatabase = mainDb->settings();
        ini.configDatabase = configDb->settings();
    }
    {
        DataModule data(home, ini);
        QVERIFY(data.open());
        data.main().exec("DELETE FROM " + emptied);
        // Qtype stands for a user's own list. It must stay empty, as the zero count at the end
        // checks.
        data.main().exec("DELETE FROM Qtype");
    }
    DataModule data(home, ini);
    QVERIFY2(data.open(), qPrintable(data.failureDetail()));
    // Whichever table was emptied, every indispensable row is checked: the 104 catalogue items,
    // the administrator's login and staff row under code 00000, and the single CONF row.
    QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM ReportItem").toInt(), 104);
    QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM LoginUser WHERE ZYFLCode='00000'").toInt(), 1);
    QCOMPARE(data.main().scalar("SELECT ZY1 FROM Ztype WHERE FLCode='00000'").toString(), QString("管理员"));
    QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM CONF").toInt(), 1);
    QCOMPARE(data.main().scalar("SELECT COUNT(*) FROM Qtype").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_data_module.moc"
