/*
 * Checks that copyMainDatabase writes a main database as a standalone SQLite file that another
 * connection can open, once for each engine row added by addEngineRows. Each test builds a seeded
 * main database in a ScratchDatabase and copies it into a QTemporaryDir. It then reads the copy
 * through openCopy, which opens the file as SQLite under a fresh connection name. The three cases
 * are a full copy that leaves no .part file and, on Unix, has owner-only permissions; a second
 * copy under the same name that replaces the first; and a target folder that does not exist, which
 * must fail with an error message.
 */
#include "db/database_snapshot.h"
#include "db/schema.h"
#include "db/seed.h"
#include "engine_rows.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestDatabaseSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void copyIsACompleteSqliteDatabase_data() { addEngineRows(); }
    void copyIsACompleteSqliteDatabase();
    void copyReplacesAnOlderCopy_data() { addEngineRows(); }
    void copyReplacesAnOlderCopy();
    void missingFolderFails_data() { addEngineRows(); }
    void missingFolderFails();
};

namespace {

// Creates the main schema and seed rows, then adds one CaZuLog row whose Val1 holds an apostrophe
// and a character outside the Basic Multilingual Plane. This lets the copy test check that quoting
// and four-byte UTF-8 text survive the copy.
std::unique_ptr<Database> seededMain(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    seedMainDatabase(*db);
    db->exec(
        "INSERT INTO CaZuLog(CZFLCode,CoPuName,HeadName,BillName,Val1,Val2,Val3,Val4,Val5,Val6,SQLDateTime)"
        " VALUES(?,?,?,?,?,?,?,?,?,?,?)",
        {"00000", "desk", "系统", "主窗体", "O'Neil 😀", "", "", "", "", "", "2026-12-12 08:30:00"});
    return db;
}

// Numbers the connections opened by openCopy, so they are named copy_1, copy_2 and so on. Each
// data row of each test opens its own copy within one process.
int copyCounter = 0;

std::unique_ptr<Database> openCopy(const QString& file)
{
    ConnectionSettings settings;
    settings.sqliteFile = file;
    auto copy = std::make_unique<Database>("copy_" + QString::number(++copyCounter), settings);
    // qFatal stops the whole run rather than one row, since no later check means anything without
    // an open copy.
    if (!copy->open())
        qFatal("cannot open the copy");
    return copy;
}

} // namespace

void TestDatabaseSnapshot::copyIsACompleteSqliteDatabase()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto main = seededMain(scratch);
    QTemporaryDir target;
    QString error;
    QVERIFY2(copyMainDatabase(*main, target.path(), "Auto20261212083000.bak", &error), qPrintable(error));
    // A working file left beside the finished copy fails the test.
    QVERIFY(!QFileInfo::exists(target.filePath("Auto20261212083000.bak.part")));
#ifdef Q_OS_UNIX
    // Like the database, the copy is readable by its owner only.
    const QFileDevice::Permissions others =
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    QCOMPARE(QFile::permissions(target.filePath("Auto20261212083000.bak")) & others,
             QFileDevice::Permissions());
#endif

    auto copy = openCopy(target.filePath("Auto20261212083000.bak"));
    // 104 is the ReportItem count the seed must write. DisTrict is compared with the main database
    // instead of with a fixed number.
    QCOMPARE(copy->scalar("SELECT COUNT(*) FROM ReportItem").toInt(), 104);
    QCOMPARE(copy->scalar("SELECT COUNT(*) FROM DisTrict").toInt(),
             main->scalar("SELECT COUNT(*) FROM DisTrict").toInt());
    QCOMPARE(copy->scalar("SELECT Val1 FROM CaZuLog").toString(), QString("O'Neil 😀"));
    // Only the first 19 characters, the date and time to the second, are compared, so fractional
    // seconds or a zone suffix added by an engine don't fail the check.
    QCOMPARE(copy->scalar("SELECT SQLDateTime FROM CaZuLog").toString().left(19),
             QString("2026-12-12 08:30:00"));
    QCOMPARE(copy->scalar("SELECT Configured FROM CONF").toString(),
             main->scalar("SELECT Configured FROM CONF").toString());
}

void TestDatabaseSnapshot::copyReplacesAnOlderCopy()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto main = seededMain(scratch);
    QTemporaryDir target;
    QVERIFY(copyMainDatabase(*main, target.path(), "copy.bak"));
    // CaZuLog is emptied between the two copies to the same name, so a count of 0 in the result
    // shows the old file was replaced rather than kept.
    main->exec("DELETE FROM CaZuLog");
    QVERIFY(copyMainDatabase(*main, target.path(), "copy.bak"));
    QCOMPARE(openCopy(target.filePath("copy.bak"))->scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
}

void TestDatabaseSnapshot::missingFolderFails()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto main = seededMain(scratch);
    QTemporaryDir target;
    QString error;
    // The target is a path inside the temporary directory that was never created. The copy must
    // fail, say why, and not create the folder itself.
    QVERIFY(!copyMainDatabase(*main, target.filePath("not-there"), "copy.bak", &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(target.filePath("not-there")));
}

QTEST_GUILESS_MAIN(TestDatabaseSnapshot)
#include "tst_database_snapshot.moc"
