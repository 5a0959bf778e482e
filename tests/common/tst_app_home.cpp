/*
 * Tests how AppHome chooses the home folder and creates its subfolders, and how ConnectIni reads
 * connect.ini into a title, procedure, update path and database settings. resolveOrder feeds
 * AppHome::resolve the arguments, an environment value, an executable folder and a per-user
 * folder, and checks the order of precedence: --home, then the environment value, then the
 * executable folder if it holds connect.ini, then the per-user folder. connectIni writes each data
 * text to a new file through writeFile and checks the title, the engine and a part of the error.
 * The refused settings rows fall back to the SQLite engine.
 */
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "common/gbk.h"
#include "test_files.h"

#include <QtTest>

using namespace parvel;
using parvel::test::writeTestFile;

class TestAppHome : public QObject
{
    Q_OBJECT

private slots:
    void resolveOrder_data();
    void resolveOrder();
    void ensureFoldersCreatesTheFour();
    void connectIni_data();
    void connectIni();
    void missingConnectIniIsFine();
    void gbkConnectIni();

private:
    QString writeFile(const QByteArray& content);
    // Scratch folder shared by every test; written files stay in it until the test object is
    // destroyed.
    QTemporaryDir m_dir;
};

// The static counter gives each call a new name (connect1.ini, connect2.ini, ...), so files from
// different data rows and tests never overwrite each other.
QString TestAppHome::writeFile(const QByteArray& content)
{
    static int counter = 0;
    const QString path = m_dir.filePath(QStringLiteral("connect%1.ini").arg(++counter));
    return writeTestFile(path, content);
}

void TestAppHome::resolveOrder_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<bool>("portable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--home wins") << QStringList{"parvel", "--home", "/tmp/a"} << "/tmp/b" << true << "/tmp/a";
    QTest::newRow("--home=") << QStringList{"parvel", "--home=/tmp/c"} << "" << false << "/tmp/c";
    QTest::newRow("environment") << QStringList{"parvel"} << "/tmp/b" << true << "/tmp/b";
    // "EXE" stands for the temporary executable folder, whose path exists only inside
    // resolveOrder, so the expected value is replaced there.
    QTest::newRow("portable folder") << QStringList{"parvel"} << "" << true << "EXE";
    QTest::newRow("per-user folder") << QStringList{"parvel"} << "" << false << "/tmp/user";
}

void TestAppHome::resolveOrder()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(bool, portable);
    QFETCH(QString, expected);
    QTemporaryDir exeDir;
    // An empty connect.ini is enough to mark the executable folder as portable; opening the file
    // for writing creates it.
    if (portable) {
        QFile ini(exeDir.filePath("connect.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
    }
    const AppHome home = AppHome::resolve(arguments, environment, exeDir.path(), "/tmp/user");
    // The executable folder is compared as an absolute path.
    QCOMPARE(home.path(), expected == "EXE" ? QDir(exeDir.path()).absolutePath() : expected);
}

void TestAppHome::ensureFoldersCreatesTheFour()
{
    const AppHome home(m_dir.filePath("home"));
    QVERIFY(home.ensureFolders());
    for (const QString& folder : {home.dataDir(), home.reportDir(), home.picturesDir(), home.backupDir()})
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
    QVERIFY(home.mainDatabaseFile().endsWith("data/Tavelo.db"));

    // A plain file where a folder is needed makes ensureFolders fail for a home below it and fill
    // in the error text.
    QFile blocker(m_dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString error;
    QVERIFY(!AppHome(m_dir.filePath("file/below")).ensureFolders(&error));
    QVERIFY(!error.isEmpty());
}

void TestAppHome::connectIni_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("ems keys, sqlite default")
        << QByteArray(
               "[EMS]\nTitle=顺风快递打印\nUpdatePath=http://example.invalid/u.zip\nProcedure=parvel\n")
        << "顺风快递打印" << int(Engine::Sqlite) << "";
    QTest::newRow("no title") << QByteArray("[EMS]\nProcedure=parvel\n") << "" << int(Engine::Sqlite) << "";
    QTest::newRow("case-insensitive keys")
        << QByteArray("[ems]\r\ntitle = 桌面\r\n") << "桌面" << int(Engine::Sqlite) << "";
    QTest::newRow("postgres by service")
        << QByteArray("[Database]\nDriver=postgresql\nService=parvel\n") << "" << int(Engine::Postgres) << "";
    // A password in the file is refused with an error mentioning .pgpass, and the engine stays
    // SQLite.
    QTest::newRow("postgres password refused")
        << QByteArray("[Database]\nDriver=postgresql\nHost=db\nPassword=secret\n") << ""
        << int(Engine::Sqlite) << ".pgpass";
    // postgresql with neither Host nor Service is an error that names Service.
    QTest::newRow("postgres without server")
        << QByteArray("[Database]\nDriver=postgresql\n") << "" << int(Engine::Sqlite) << "Service";
    QTest::newRow("bad port") << QByteArray("[Database]\nDriver=postgresql\nHost=db\nPort=abc\n") << ""
                              << int(Engine::Sqlite) << "Port=abc";
    QTest::newRow("unknown driver") << QByteArray("[Database]\nDriver=access\n") << "" << int(Engine::Sqlite)
                                    << "Driver=access";
    // Text after ';' or '#' that follows whitespace is dropped, so UpdatePath reads as empty and
    // Port=5432 is accepted.
    QTest::newRow("comments after values")
        << QByteArray("[EMS]\nTitle=顺风快递打印          ; caption of the main window\n"
                      "UpdatePath=                 ; address of the release package\n"
                      "[Database]\nDriver=sqlite               ; sqlite (default) or postgresql\n"
                      "Port=5432 # a hash comment\n")
        << "顺风快递打印" << int(Engine::Sqlite) << "";
    // A semicolon with no space before it stays in the value: "甲;乙 ;注释" keeps "甲;乙".
    QTest::newRow("semicolon inside a value")
        << QByteArray("[EMS]\nTitle=甲;乙 ;注释\n") << "甲;乙" << int(Engine::Sqlite) << "";
    QTest::newRow("broken line") << QByteArray("[EMS]\nTitle\n") << "" << int(Engine::Sqlite) << "第 2 行";
    QTest::newRow("broken section") << QByteArray("[EMS\nTitle=x\n") << "" << int(Engine::Sqlite)
                                    << "第 1 行";
}

void TestAppHome::connectIni()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, errorPart);
    // The second argument is the data folder where the default SQLite files are placed.
    const ConnectIni ini = ConnectIni::read(writeFile(content), m_dir.filePath("data"));
    QTEST(ini.title, "title");
    QTEST(int(ini.mainDatabase.engine), "engine");
    if (errorPart.isEmpty())
        QVERIFY2(ini.error.isEmpty(), qPrintable(ini.error));
    else
        QVERIFY2(ini.error.contains(errorPart), qPrintable(ini.error));
}

void TestAppHome::missingConnectIniIsFine()
{
    // A missing file is not an error; both databases default to Tavelo.db and config.db in the
    // given data folder.
    const ConnectIni ini = ConnectIni::read(m_dir.filePath("absent.ini"), m_dir.filePath("data"));
    QVERIFY(ini.error.isEmpty());
    QVERIFY(ini.title.isEmpty());
    QCOMPARE(ini.mainDatabase.sqliteFile, m_dir.filePath("data/Tavelo.db"));
    QCOMPARE(ini.configDatabase.sqliteFile, m_dir.filePath("data/config.db"));
}

void TestAppHome::gbkConnectIni()
{
    const ConnectIni ini =
        ConnectIni::read(writeFile("[EMS]\r\nTitle=" + gbk::encode("快递打印软件") + "\r\n"), m_dir.path());
    QVERIFY(ini.error.isEmpty());
    QCOMPARE(ini.title, QStringLiteral("快递打印软件"));
    // UTF-8 and GBK values are mixed in one file, and each value is decoded to the same text it
    // was written as.
    const ConnectIni mixed = ConnectIni::read(
        writeFile("[EMS]\nTitle=快递\nProcedure=" + gbk::encode("程序") + "\nUpdatePath=更新\n"),
        m_dir.path());
    QCOMPARE(mixed.title, QStringLiteral("快递"));
    QCOMPARE(mixed.procedure, QStringLiteral("程序"));
    QCOMPARE(mixed.updatePath, QStringLiteral("更新"));
}

QTEST_GUILESS_MAIN(TestAppHome)
#include "tst_app_home.moc"
