/*
 * Checks writeOperationLog once for each engine row. One call writes one CaZuLog row holding the
 * code, this computer's name, the head and bill names and up to six values. The database, not the
 * client, stamps SQLDateTime, so the stamp is compared with the database's own clock. Values that
 * are not given come back as empty text rather than NULL, and an insert into a database without
 * tables throws SqlError.
 */
#include "common/text_helpers.h"
#include "db/schema.h"
#include "db/sql_values.h"
#include "engine_rows.h"
#include "shell/operation_log.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestOperationLog : public QObject
{
    Q_OBJECT

private slots:
    void writesOneRowStampedByTheDatabase_data() { addEngineRows(); }
    void writesOneRowStampedByTheDatabase();
    void missingValuesAreEmpty_data() { addEngineRows(); }
    void missingValuesAreEmpty();
    void failureReachesTheCaller_data() { addEngineRows(); }
    void failureReachesTheCaller();
};

void TestOperationLog::writesOneRowStampedByTheDatabase()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    // The values include an apostrophe and a character outside the basic multilingual plane, so
    // both must round-trip unchanged.
    const QStringList values{"删除", "O'Neil 😀", "3", "4", "5", "6"};
    writeOperationLog(*db, "00000", "基本", "收件人资料", values);

    QSqlQuery row = db->query("SELECT * FROM CaZuLog");
    QVERIFY(row.next());
    QCOMPARE(row.value("CZFLCode").toString(), QString("00000"));
    QCOMPARE(row.value("CoPuName").toString(), computerName());
    QCOMPARE(row.value("HeadName").toString(), QString("基本"));
    QCOMPARE(row.value("BillName").toString(), QString("收件人资料"));
    for (int i = 0; i < 6; ++i)
        QCOMPARE(row.value(QString("Val%1").arg(i + 1)).toString(), values.at(i));
    // readDateTime turns the stored column into a QDateTime for each engine, and the raw text is
    // printed if that fails.
    const QDateTime stamp = readDateTime(row.value("SQLDateTime"));
    QVERIFY2(stamp.isValid(), qPrintable(row.value("SQLDateTime").toString()));
    QVERIFY(!row.next());

    // The stamp is the database's clock: compare with the database's own now.
    const QDateTime databaseNow = readDateTime(db->scalar("SELECT " + db->dialect().now()));
    // The stamp must be within 5 seconds of the database clock and within 60 seconds of the local
    // clock.
    QVERIFY(qAbs(stamp.secsTo(databaseNow)) <= 5);
    QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) <= 60);
}

void TestOperationLog::missingValuesAreEmpty()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    // This call passes a null code and a single value; the code and the missing values must come
    // back as empty text, not NULL.
    writeOperationLog(*db, QString(), "系统", "主窗体", {"退出系统"});
    QSqlQuery row = db->query("SELECT CZFLCode, Val1, Val2, Val6 FROM CaZuLog");
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QString());
    QVERIFY(!row.value(0).isNull());
    QCOMPARE(row.value(1).toString(), QString("退出系统"));
    QCOMPARE(row.value(2).toString(), QString());
    QVERIFY(!row.value(3).isNull());
}

void TestOperationLog::failureReachesTheCaller()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect(); // no tables: the insert must fail loudly
    // No values are passed, so the only cause of the failure is the missing table.
    QVERIFY_THROWS_EXCEPTION(SqlError, writeOperationLog(*db, "00000", "系统", "主窗体"));
}

QTEST_GUILESS_MAIN(TestOperationLog)
#include "tst_operation_log.moc"
