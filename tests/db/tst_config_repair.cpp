/*
 * Tests repairing the configuration database from a script file. A probe decides whether repair is
 * needed, and runRepairScript runs the script line by line, counting statements run, failed and
 * skipped. Each test writes its script into a temporary folder through writeScript and runs it on
 * a scratch database. The slots whose data slots call addEngineRows repeat for each engine row
 * that helper adds.
 */
#include "common/gbk.h"
#include "db/config_repair.h"
#include "engine_rows.h"
#include "test_files.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestConfigRepair : public QObject
{
    Q_OBJECT

private slots:
    void healthyDatabaseNeedsNoRepair_data() { addEngineRows(); }
    void healthyDatabaseNeedsNoRepair();
    void closedConnectionFailsTheProbe();
    void failingLineDoesNotStopTheRest_data() { addEngineRows(); }
    void failingLineDoesNotStopTheRest();
    void gbkScript();
    void missingScript();
    void attachingAnotherDatabaseIsSkipped();

private:
    QString writeScript(const QByteArray& content);
    QTemporaryDir m_dir;
};

QString TestConfigRepair::writeScript(const QByteArray& content)
{
    // The static counter gives each script a fresh numbered name, so no test overwrites a script
    // another test wrote in the same folder. The Chinese characters in the name also put a
    // non-ASCII path through the reader.
    static int counter = 0;
    const QString path = m_dir.filePath(QString("DB更新%1.txt").arg(++counter));
    return writeTestFile(path, content);
}

void TestConfigRepair::healthyDatabaseNeedsNoRepair()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    QVERIFY(!configurationNeedsRepair(*db));
    // On a healthy database the repair reports not needed and never runs the script, which the
    // missing table proves.
    const RepairOutcome outcome =
        repairConfigurationDatabase(*db, writeScript("CREATE TABLE never(x INTEGER)\n"));
    QVERIFY(!outcome.needed);
    QVERIFY(!db->hasTable("never"));
}

void TestConfigRepair::closedConnectionFailsTheProbe()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = scratch.connect();
    db->close();
    // A closed connection makes the probe fail, and that counts as needing repair.
    QVERIFY(configurationNeedsRepair(*db));
}

void TestConfigRepair::failingLineDoesNotStopTheRest()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    // Lines end in CRLF. The blank line counts as neither run nor failed, giving 2 run and 1
    // failed, and the insert after the bad line still lands.
    const QString script =
        writeScript("CREATE TABLE PrintLast(BillName VARCHAR(50), ReportName VARCHAR(50))\r\n"
                    "THIS IS NOT SQL\r\n"
                    "\r\n"
                    "INSERT INTO PrintLast(BillName, ReportName) VALUES('历史快递单', '默认')\r\n");
    const RepairOutcome outcome = runRepairScript(*db, script);
    QVERIFY(outcome.needed);
    QCOMPARE(outcome.statementsRun, 2);
    QCOMPARE(outcome.statementsFailed, 1);
    QCOMPARE(db->scalar("SELECT ReportName FROM PrintLast").toString(), QString("默认"));
}

void TestConfigRepair::gbkScript()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = scratch.connect();
    const QString script =
        writeScript("CREATE TABLE t(name TEXT)\n" + gbk::encode("INSERT INTO t(name) VALUES('快递单')\n"));
    QCOMPARE(runRepairScript(*db, script).statementsRun, 2);
    QCOMPARE(db->scalar("SELECT name FROM t").toString(), QString("快递单"));
}

void TestConfigRepair::missingScript()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = scratch.connect();
    // An absent script file is flagged in the outcome, not thrown, with nothing run.
    const RepairOutcome outcome = runRepairScript(*db, m_dir.filePath("absent.txt"));
    QVERIFY(outcome.scriptMissing);
    QCOMPARE(outcome.statementsRun, 0);
}

// The script is for the configuration database: it must not reach the main one's rows.
void TestConfigRepair::attachingAnotherDatabaseIsSkipped()
{
    ScratchDatabase mainScratch{Engine::Sqlite};
    auto main = mainScratch.connect();
    main->exec("CREATE TABLE LoginUser(ZYFLCode TEXT)");
    main->exec("INSERT INTO LoginUser VALUES('00000')");
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = scratch.connect();
    const QString mainFile = mainScratch.settings().sqliteFile;
    // Three statements are skipped: both ATTACH lines, whatever their case and indentation, and
    // DETACH. The DELETE then fails because schema m was never attached, and only CREATE TABLE
    // runs, so the main database keeps its row.
    const QString script = writeScript("ATTACH DATABASE '" + mainFile.toUtf8() +
                                       "' AS m\n"
                                       "  attach '" +
                                       mainFile.toUtf8() +
                                       "' AS n\n"
                                       "DELETE FROM m.LoginUser\n"
                                       "DETACH m\n"
                                       "CREATE TABLE kept(x INTEGER)\n");
    const RepairOutcome outcome = runRepairScript(*db, script);
    QCOMPARE(outcome.statementsSkipped, 3);
    QCOMPARE(outcome.statementsFailed, 1);
    QCOMPARE(outcome.statementsRun, 1);
    QCOMPARE(main->scalar("SELECT COUNT(*) FROM LoginUser").toInt(), 1);
}

QTEST_GUILESS_MAIN(TestConfigRepair)
#include "tst_config_repair.moc"
