/*
 * Tests Database, the SQL connection wrapper whose exec and scalar take bound values, together
 * with the Transaction guard and SqlError. Most tests run once per engine through the shared
 * engineRows data slot, on a ScratchDatabase from which several independent connections stand in
 * for separate desks. They check that values round-trip through binding unchanged and that
 * transactions commit or roll back whole. They also check that a unique index turns concurrent
 * code allocation into retries, and how open failures, service names and dropped server sessions
 * are handled.
 */
#include "db/database.h"
#include "test_databases.h"

#include <QtTest>
#include <atomic>
#include <thread>

using namespace parvel;
using namespace parvel::test;

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void valuesRoundTripUnchanged_data();
    void valuesRoundTripUnchanged();
    void failingStatementInTransactionLeavesNothing_data() { engineRows(); }
    void failingStatementInTransactionLeavesNothing();
    void committedTransactionStays_data() { engineRows(); }
    void committedTransactionStays();
    void uniqueCodeRefusesSecondDesk_data() { engineRows(); }
    void uniqueCodeRefusesSecondDesk();
    void twoConnectionsInsertingCodesAtOnce_data() { engineRows(); }
    void twoConnectionsInsertingCodesAtOnce();
    void openFailureIsReported();
    void serviceNameCannotAddConnectionKeys();
    void droppedConnectionIsOpenedAgain();

private:
    static void engineRows();
    static void createCodes(const Database& db);
};

// Shared data slot: one int column engine, with one row per engine from testEngines, named after
// it.
void TestDatabase::engineRows()
{
    QTest::addColumn<int>("engine");
    for (Engine engine : testEngines())
        QTest::newRow(qPrintable(engineName(engine))) << int(engine);
}

void TestDatabase::createCodes(const Database& db)
{
    // The unique index on FLCode is what makes duplicate-code inserts in the tests below throw
    // SqlError.
    db.exec("CREATE TABLE codes(FLCode VARCHAR(20) NOT NULL, Name TEXT)");
    db.exec("CREATE UNIQUE INDEX codes_flcode ON codes(FLCode)");
}

void TestDatabase::valuesRoundTripUnchanged_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("value");
    // Values that break naive quoting or placeholder parsing: quotes with an SQL comment,
    // four-byte characters, text outside GBK, CRLF, and strings that look like named or positional
    // placeholders. Each must come back unchanged and also match when used as a bound search
    // value.
    const QList<QPair<const char*, QString>> values{
        {"apostrophes", QStringLiteral("O'Brien's 店 ''; DROP TABLE codes; --")},
        {"emoji", QStringLiteral("包裹 😀 到了")},
        {"outside GBK", QStringLiteral("Ǆ ₿ 𠀀")},
        {"line breaks", QStringLiteral("北京市\r\n海淀区")},
        {"colon names", QStringLiteral(":FullName ? $1")},
    };
    for (Engine engine : testEngines())
        for (const auto& [name, value] : values)
            QTest::newRow(qPrintable(engineName(engine) + " " + name)) << int(engine) << value;
}

void TestDatabase::valuesRoundTripUnchanged()
{
    QFETCH(int, engine);
    QFETCH(QString, value);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createCodes(*db);
    db->exec("INSERT INTO codes(FLCode, Name) VALUES(?, ?)", {"A1", value});
    QCOMPARE(db->scalar("SELECT Name FROM codes WHERE FLCode=?", {"A1"}).toString(), value);
    QCOMPARE(db->scalar("SELECT FLCode FROM codes WHERE Name=?", {value}).toString(), QString("A1"));
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM codes").toInt(), 1);
}

void TestDatabase::failingStatementInTransactionLeavesNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createCodes(*db);
    bool thrown = false;
    try {
        // The second insert repeats code 00001 and throws, so commit is never reached. Leaving the
        // scope without commit must undo the first insert as well, as the zero count below shows.
        Transaction transaction(*db);
        db->exec("INSERT INTO codes(FLCode, Name) VALUES(?, ?)", {"00001", "first"});
        db->exec("INSERT INTO codes(FLCode, Name) VALUES(?, ?)", {"00001", "bound-marker-7Q"});
        transaction.commit();
    } catch (const SqlError& e) {
        thrown = true;
        QVERIFY(e.statement().startsWith("INSERT INTO codes"));
        // The error text must not echo bound values, which is checked with a marker that appears
        // only as a bound value.
        QVERIFY(!QString::fromUtf8(e.what()).contains("bound-marker-7Q")); // bound values stay out
    }
    QVERIFY(thrown);
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM codes").toInt(), 0);
    // The connection is usable again afterwards.
    db->exec("INSERT INTO codes(FLCode, Name) VALUES(?, ?)", {"00002", "after"});
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM codes").toInt(), 1);
}

void TestDatabase::committedTransactionStays()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createCodes(*db);
    {
        Transaction transaction(*db);
        db->exec("INSERT INTO codes(FLCode, Name) VALUES(?, ?)", {"00001", "kept"});
        transaction.commit();
    }
    // A second connection reads the row, so the commit is visible outside the connection that made
    // it.
    auto other = scratch.connect();
    QCOMPARE(other->scalar("SELECT Name FROM codes WHERE FLCode=?", {"00001"}).toString(), QString("kept"));
}

void TestDatabase::uniqueCodeRefusesSecondDesk()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto deskA = scratch.connect();
    auto deskB = scratch.connect();
    createCodes(*deskA);
    deskA->exec("INSERT INTO codes(FLCode) VALUES(?)", {"00001"});
    // The second desk's duplicate insert throws and leaves only the first desk's row.
    QVERIFY_THROWS_EXCEPTION(SqlError, deskB->exec("INSERT INTO codes(FLCode) VALUES(?)", {"00001"}));
    QCOMPARE(deskB->scalar("SELECT COUNT(*) FROM codes").toInt(), 1);
}

// Two desks hand out "largest code + 1" at the same moment; the unique index makes the loser
// of a race retry, so every code is handed out exactly once.
void TestDatabase::twoConnectionsInsertingCodesAtOnce()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    createCodes(*scratch.connect());
    constexpr int perDesk = 40;
    std::atomic<int> retries{0};
    std::atomic<int> failures{0};
    // Each desk reads the largest code plus one and inserts it zero-padded to five digits inside a
    // transaction. When both read the same maximum, the loser's insert throws and the whole
    // attempt restarts with a fresh maximum. A code counts as failed only after its 52nd failed
    // attempt, because the check is attempt > 50.
    auto desk = [&] {
        auto db = scratch.connect();
        for (int i = 0; i < perDesk; ++i) {
            for (int attempt = 0;; ++attempt) {
                try {
                    Transaction transaction(*db);
                    const int next =
                        db->scalar("SELECT COALESCE(MAX(CAST(FLCode AS INTEGER)), 0) + 1 FROM codes").toInt();
                    db->exec("INSERT INTO codes(FLCode) VALUES(?)",
                             {QString::number(next).rightJustified(5, '0')});
                    transaction.commit();
                    break;
                } catch (const SqlError&) {
                    ++retries;
                    if (attempt > 50) {
                        ++failures;
                        break;
                    }
                }
            }
        }
    };
    std::thread first(desk), second(desk);
    first.join();
    second.join();
    QCOMPARE(failures.load(), 0);
    auto db = scratch.connect();
    // 80 distinct codes and a largest code of 00080 show no code was lost or handed out twice. MAX
    // on the text column gives the numeric maximum only because every code has the same five-digit
    // width.
    QCOMPARE(db->scalar("SELECT COUNT(DISTINCT FLCode) FROM codes").toInt(), 2 * perDesk);
    QCOMPARE(db->scalar("SELECT MAX(FLCode) FROM codes").toString(),
             QString("%1").arg(2 * perDesk, 5, 10, QChar('0')));
}

void TestDatabase::openFailureIsReported()
{
    ConnectionSettings settings;
    // A path under a folder that does not exist cannot be opened. open returns false, fills the
    // error text and leaves the connection closed.
    settings.sqliteFile = "/nonexistent-folder/never/x.db";
    Database db("unopenable", settings);
    QString error;
    QVERIFY(!db.open(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!db.isOpen());
}

// connect.ini refuses a password; a service name with a blank must not smuggle one in.
void TestDatabase::serviceNameCannotAddConnectionKeys()
{
    ConnectionSettings settings;
    settings.engine = Engine::Postgres;
    settings.service = "parvel password=Geheim";
    // The service name is wrapped in single quotes with quotes and backslashes escaped, so its
    // blank cannot start a new key: a'b\c becomes 'a\'b\\c'. A 5-second connect timeout is
    // appended in both cases.
    QCOMPARE(Database::postgresOptions(settings),
             QString("service='parvel password=Geheim';connect_timeout=5"));
    settings.service = "a'b\\c";
    QCOMPARE(Database::postgresOptions(settings), QString("service='a\\'b\\\\c';connect_timeout=5"));
    if (!postgresAvailable())
        return;
    // With a service file naming the test server, "parvel" connects and the longer name does not.
    QTemporaryDir dir;
    QFile services(dir.filePath("pg_service.conf"));
    QVERIFY(services.open(QIODevice::WriteOnly));
    const ConnectionSettings server = postgresServer("postgres");
    // The file defines only the parvel service, pointing at the test server. PGSERVICEFILE is set
    // so libpq reads this file, then unset afterwards so later tests are unaffected.
    services.write(QString("[parvel]\nhost=%1\nport=%2\nuser=%3\ndbname=postgres\n")
                       .arg(server.host)
                       .arg(server.port)
                       .arg(server.user)
                       .toUtf8());
    services.close();
    qputenv("PGSERVICEFILE", services.fileName().toLocal8Bit());
    ConnectionSettings byService;
    byService.engine = Engine::Postgres;
    byService.service = "parvel";
    Database plain("service_plain", byService);
    QVERIFY(plain.open());
    byService.service = "parvel password=Geheim";
    Database injected("service_injected", byService);
    // The quoted name is looked up as one whole service, which the file does not define, so the
    // open fails.
    QVERIFY(!injected.open());
    qunsetenv("PGSERVICEFILE");
}

// The server ends the session (restart, idle timeout): the next action opens it again; inside a
// transaction the error stays; a connection that cannot be opened again says so.
void TestDatabase::droppedConnectionIsOpenedAgain()
{
    if (!postgresAvailable())
        QSKIP("no PostgreSQL test server in this run");
    auto scratch = std::make_unique<ScratchDatabase>(Engine::Postgres);
    auto db = scratch->connect();
    auto admin = scratch->connect();
    int pid = 0;
    // Terminates db's server session from the admin connection, then polls with QTRY_COMPARE until
    // the server no longer lists that process.
    const auto dropSession = [&] {
        pid = db->scalar("SELECT pg_backend_pid()").toInt();
        admin->exec("SELECT pg_terminate_backend(?)", {pid});
        QTRY_COMPARE(admin->scalar("SELECT COUNT(*) FROM pg_stat_activity WHERE pid=?", {pid}).toInt(), 0);
    };
    dropSession();
    const int firstPid = pid;
    // Outside a transaction, the next statement reconnects and runs on a new backend process.
    QCOMPARE(db->scalar("SELECT 7").toInt(), 7);
    QVERIFY(db->scalar("SELECT pg_backend_pid()").toInt() != firstPid);

    {
        // Inside a transaction the dropped session surfaces as SqlError instead of a reconnect.
        // Once the guard leaves scope, the connection works again.
        Transaction transaction(*db);
        dropSession();
        QVERIFY_THROWS_EXCEPTION(SqlError, db->scalar("SELECT 8"));
    }
    QCOMPARE(db->scalar("SELECT 9").toInt(), 9);

    dropSession();
    // With the admin connection and the scratch database gone there is nothing to reconnect to, so
    // the attempt fails with the driver message checked below.
    admin.reset();
    scratch.reset(); // drops the database
    try {
        db->scalar("SELECT 10");
        QFAIL("a statement ran on a database that is gone");
    } catch (const SqlError& error) {
        QCOMPARE(error.driverMessage(), QString("数据库连接已断开，重新连接不成功"));
    }
}

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
