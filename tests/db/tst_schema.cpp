/*
 * Checks createSchema for both database roles on each engine. It covers which tables land in which
 * database and with which columns, and that a rerun keeps rows and adds the columns an older
 * layout lacks. It also checks unique indexes, identity columns, column defaults, reserved column
 * names, awkward text, and single-column searches that must use an index. Each test makes
 * throwaway databases through ScratchDatabase, mostly via freshDatabase, and inspects them with
 * plain SQL. missingColumns reads column names from an empty SELECT, so one check works on every
 * engine.
 */
#include "db/database.h"
#include "db/schema.h"
#include "engine_rows.h"
#include "test_databases.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// Registers both enums with the meta-type system, so QTest data columns can hold them directly
// instead of as int.
Q_DECLARE_METATYPE(parvel::Engine)
Q_DECLARE_METATYPE(parvel::DatabaseRole)

namespace {

// Columns each table must have, written exactly as the program names them (a sample per table).
struct ExpectedTable
{
    // The database the table belongs in. createsEveryTableOfItsRole also checks that the table is
    // absent from the other role's database.
    DatabaseRole role;
    QString name;
    // A sample only: a table with further columns still passes.
    QStringList columns;
};

// Twenty tables: seventeen in Main and three in Configuration. createsEveryTableOfItsRole compares
// this count with schemaTables, so a table added to the schema needs an entry here.
QList<ExpectedTable> expectedTables()
{
    using R = DatabaseRole;
    return {
        {R::Main, "Btype", {"FLCode", "FLGroup", "PaLi", "YN", "DW1", "DW8", "DW16", "PinYin"}},
        {R::Main, "Ztype", {"FLCode", "FLGroup", "PaLi", "YN", "ZY1", "ZY3", "ZY16", "PinYin"}},
        {R::Main, "Qtype", {"DataType", "QT1", "PaLi"}},
        {R::Main, "DisTrict", {"fID", "fProvince", "fCity", "fTown"}},
        {R::Main,
         "ExpressList",
         {"FLCode", "PaLi", "ReportName", "AddDate", "Sign", "SignTime", "ZY1", "ZY18", "DW17", "QT21", "QY1",
          "QY16", "ZDY10", "GX1", "GX20"}},
        {R::Main,
         "ReportExp",
         {"Code", "FullName", "PicImage", "Width", "Height", "Left", "Top", "HenShu", "AutoNo", "BeFore",
          "Numbe", "Effect", "Suffix", "Qty", "Usually", "Stop"}},
        {R::Main,
         "ReportSub",
         {"FullName", "ItemName", "ComLeft", "ComTop", "ComWidth", "ComHeight", "ComFont", "ComTag", "Show"}},
        {R::Main, "ReportItem", {"ItemName", "ItemLX", "PaLi"}},
        {R::Main, "Report", {"Code", "Configured", "BillName", "ColName", "ReportName", "ReportFile"}},
        {R::Main, "LoginUser", {"Code", "ZYFLCode", "PassWord", "SysID", "Permission"}},
        {R::Main, "CONF", {"Configured"}},
        {R::Main,
         "CaZuLog",
         {"Code", "CZFLCode", "CoPuName", "HeadName", "BillName", "Val1", "Val6", "SQLDateTime"}},
        {R::Main, "BackupName", {"Code", "DBName", "DDate", "FileName"}},
        {R::Main, "BarCodeList", {"FLCode", "DW1", "DW10", "AddDate", "PrtDate"}},
        {R::Main,
         "BarCode_MX",
         {"FLCode", "SeHao", "ChiMa", "SeHaoBar", "ChiMaBar", "Col", "Row", "ShuLiang"}},
        {R::Main, "COLOR", {"Code", "FullName"}},
        {R::Main, "CHIMA", {"Code", "FullName"}},
        {R::Configuration, "Bill_Col", {"BillName", "Width", "Height", "A0", "A1", "A41", "A96", "B1", "B2"}},
        {R::Configuration, "PrintLast", {"BillName", "B1", "LastPrtName"}},
        {R::Configuration, "PrintField", {"BillName", "LeXi", "PaLi", "FieldName"}},
    };
}

// Names of the expected columns that `table` lacks; "<no table>" when it cannot be read.
QStringList missingColumns(const Database& db, const QString& table, const QStringList& columns)
{
    QSqlQuery q(db.connection());
    // WHERE 1=0 returns no rows but still fills the record with the table's columns, the same way
    // on each engine. A failed query means the table is missing or unreadable.
    if (!q.exec(QStringLiteral("SELECT * FROM %1 WHERE 1=0").arg(table)))
        return {QStringLiteral("<no table>")};
    const QSqlRecord record = q.record();
    QStringList missing;
    for (const QString& column : columns)
        if (!record.contains(column))
            missing << column;
    return missing;
}

std::unique_ptr<Database> freshDatabase(const ScratchDatabase& scratch, DatabaseRole role)
{
    auto db = scratch.connect();
    createSchema(*db, role);
    return db;
}

QList<qlonglong> integers(const Database& db, const QString& sql)
{
    QList<qlonglong> values;
    // Values come in the order the query returns them, so callers order the rows in their SQL.
    QSqlQuery q = db.query(sql);
    while (q.next())
        values << q.value(0).toLongLong();
    return values;
}

} // namespace

class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    void createsEveryTableOfItsRole_data() { addEngineRows(); }
    void createsEveryTableOfItsRole();
    void secondRunKeepsData_data() { addEngineRows(); }
    void secondRunKeepsData();
    void uniqueIndexRefusesDuplicate_data();
    void uniqueIndexRefusesDuplicate();
    void identityColumnsCountUp_data();
    void identityColumnsCountUp();
    void newRowTakesDefaults_data() { addEngineRows(); }
    void newRowTakesDefaults();
    void reservedColumnNamesWork_data() { addEngineRows(); }
    void reservedColumnNamesWork();
    void textRoundTrips_data();
    void textRoundTrips();
    void olderTablesGetTheirMissingColumns_data() { addEngineRows(); }
    void olderTablesGetTheirMissingColumns();
    void completeSchemaOpensBesideAnotherDesksSave_data() { addEngineRows(); }
    void completeSchemaOpensBesideAnotherDesksSave();
    void searchConditionsAloneUseAnIndex_data();
    void searchConditionsAloneUseAnIndex();
};

void TestSchema::createsEveryTableOfItsRole()
{
    QFETCH(int, engine);
    ScratchDatabase mainScratch{Engine(engine)}, configScratch{Engine(engine)};
    auto main = freshDatabase(mainScratch, DatabaseRole::Main);
    auto config = freshDatabase(configScratch, DatabaseRole::Configuration);

    QStringList problems;
    for (const ExpectedTable& table : expectedTables()) {
        const Database& own = table.role == DatabaseRole::Main ? *main : *config;
        const Database& other = table.role == DatabaseRole::Main ? *config : *main;
        const QStringList missing = missingColumns(own, table.name, table.columns);
        if (!missing.isEmpty())
            problems << table.name + QStringLiteral(" lacks ") + missing.join(QLatin1Char(','));
        // Catches a table that createSchema made in both databases or only in the wrong one.
        if (other.hasTable(table.name))
            problems << table.name + QStringLiteral(" is in the wrong database");
    }
    QCOMPARE(problems, QStringList());
    // Covers the reverse direction: a schema table with no entry in expectedTables makes the sums
    // differ.
    QCOMPARE(schemaTables(DatabaseRole::Main).size() + schemaTables(DatabaseRole::Configuration).size(),
             expectedTables().size());
}

// A database made by an older version lacks columns added since: the layouts' A41..A96, B1 and
// B2, a waybill table of a few columns. They are added, the rows kept, and writing them works.
void TestSchema::olderTablesGetTheirMissingColumns()
{
    QFETCH(int, engine);
    ScratchDatabase configScratch{Engine(engine)}, mainScratch{Engine(engine)};
    auto config = configScratch.connect();
    QStringList layoutSlots;
    // Builds only A0 to A40, the older layout. createSchema must add A41 and everything after it.
    for (int i = 0; i <= 40; ++i)
        layoutSlots << QStringLiteral("A%1 VARCHAR(255)").arg(i);
    config->exec("CREATE TABLE Bill_Col(BillName VARCHAR(255), Width INTEGER, Height INTEGER, " +
                 layoutSlots.join(',') + ")");
    // A row written before the upgrade must survive it. Its A40 value is read back below.
    config->exec("INSERT INTO Bill_Col(BillName,A40) VALUES(?,?)", {"主窗体", "10"});
    auto main = mainScratch.connect();
    main->exec("CREATE TABLE ExpressList(FLCode INTEGER, PaLi INTEGER, DW1 VARCHAR(255))");
    main->exec("INSERT INTO ExpressList(FLCode,PaLi,DW1) VALUES(?,?,?)", {1, 1, "张三"});

    createSchema(*config, DatabaseRole::Configuration);
    createSchema(*main, DatabaseRole::Main);

    QCOMPARE(missingColumns(*config, "Bill_Col", {"A41", "A96", "B1", "B2"}), QStringList());
    config->exec("UPDATE Bill_Col SET A96=?, B2=? WHERE BillName=?", {"1", "x", "主窗体"});
    // '10' from before the upgrade plus '1' and 'x' written into the new columns concatenate to
    // '101x'.
    QCOMPARE(config->scalar("SELECT A40 || A96 || B2 FROM Bill_Col").toString(), QString("101x"));
    QCOMPARE(missingColumns(*main, "ExpressList", {"ReportName", "Sign", "QT4", "GX20", "ZDY10"}),
             QStringList());
    main->exec("UPDATE ExpressList SET QT4=?, GX20=? WHERE FLCode=?", {"SF1", true, 1});
    // The row inserted before the upgrade also keeps its DW1 value beside the newly written QT4.
    QCOMPARE(main->scalar("SELECT DW1 || QT4 FROM ExpressList").toString(), QString("张三SF1"));
}

// A second desk opening a database that has everything takes no lock: another desk's save in
// progress (an open write transaction on the waybills) holds it up neither on SQLite (no write
// transaction) nor on PostgreSQL (no CREATE INDEX, which waits for every open write).
void TestSchema::completeSchemaOpensBesideAnotherDesksSave()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto saving = freshDatabase(scratch, DatabaseRole::Main);
    ConnectionSettings settings = scratch.settings();
    // Keeps any wait on the saving desk's lock short, so that blocking shows up as a failure
    // rather than a long stall.
    settings.lockWaitSeconds = 2;
    Database opening("opening_desk", settings);
    QVERIFY(opening.open());
    // The transaction stays open across createSchema and is committed only afterwards. Without
    // that, nothing would test whether the opening desk takes a lock.
    Transaction save(*saving);
    saving->exec("INSERT INTO ExpressList(FLCode,PaLi) VALUES(?,?)", {1, 1});
    try {
        createSchema(opening, DatabaseRole::Main);
    } catch (const SqlError& error) {
        QFAIL(error.what());
    }
    save.commit();
    // The opening desk sees the committed row, so both connections use the same database.
    QCOMPARE(opening.scalar("SELECT COUNT(*) FROM ExpressList").toInt(), 1);
}

void TestSchema::searchConditionsAloneUseAnIndex_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("column");
    for (Engine engine : testEngines())
        for (const char* column : {"Sign", "ReportName", "AddDate", "QT4", "DW1", "ZY2", "DW10"})
            QTest::addRow("%s %s", qPrintable(engineName(engine)), column) << int(engine) << QString(column);
}

// A history search with one condition of the search dialog alone (已签收 only, say) finds its
// waybills through an index on that column, not by reading the table in serial order.
void TestSchema::searchConditionsAloneUseAnIndex()
{
    QFETCH(int, engine);
    QFETCH(QString, column);
    ScratchDatabase scratch{Engine(engine)};
    auto db = freshDatabase(scratch, DatabaseRole::Main);
    const bool postgres = Engine(engine) == Engine::Postgres;
    // The value each column is compared with: the engine's boolean spelling for Sign, a date for
    // AddDate, and a quoted string for the rest.
    const QString value = column == "Sign"      ? (postgres ? "true" : "1")
                          : column == "AddDate" ? "'2016-05-05'"
                                                : "'x'";
    if (postgres) {
        // PostgreSQL plans by its statistics: a table of 5 000 waybills, few of them signed.
        db->exec("INSERT INTO ExpressList(FLCode,PaLi,Sign,AddDate,ReportName,QT4,DW1,ZY2,DW10) "
                 "SELECT i,i,(i%1000=0),DATE '2000-01-01'+i,'v'||i,'v'||i,'v'||i,'v'||i,'v'||i "
                 "FROM generate_series(1,5000) AS n(i)");
        db->exec("ANALYZE ExpressList");
    }
    QSqlQuery plan =
        db->query(QStringLiteral("%1 SELECT FLCode FROM ExpressList WHERE %2=%3 ORDER BY FLCode LIMIT 50")
                      .arg(postgres ? "EXPLAIN" : "EXPLAIN QUERY PLAN", column, value));
    QStringList lines;
    while (plan.next())
        lines << plan.value(postgres ? 0 : 3).toString();
    const QString text = lines.join('\n');
    // SQLite names an index search as, e.g., (Sign=?). PostgreSQL folds unquoted names to lower
    // case, so its Index Cond is looked for with the lower-cased column.
    const QString searched = postgres ? QStringLiteral("Index Cond: (%1 = ").arg(column.toLower())
                                      : QStringLiteral("(%1=?)").arg(column);
    // Matches regardless of case. On failure the message prints the whole plan.
    QVERIFY2(text.contains(searched, Qt::CaseInsensitive), qPrintable(text));
}

void TestSchema::secondRunKeepsData()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = freshDatabase(scratch, DatabaseRole::Main);
    db->exec(QStringLiteral("INSERT INTO Btype(FLCode,FLGroup,DW1) VALUES(?,?,?)"),
             {QStringLiteral("0000000000000001"), QStringLiteral("00000000"), QStringLiteral("张三")});

    // A rerun on a complete schema must keep the row and keep FLCode unique. The duplicate insert
    // below checks the second point.
    createSchema(*db, DatabaseRole::Main);

    QCOMPARE(db->scalar(QStringLiteral("SELECT DW1 FROM Btype WHERE FLCode=?"),
                        {QStringLiteral("0000000000000001")})
                 .toString(),
             QStringLiteral("张三"));
    QVERIFY_THROWS_EXCEPTION(SqlError, db->exec(QStringLiteral("INSERT INTO Btype(FLCode) VALUES(?)"),
                                                {QStringLiteral("0000000000000001")}));
}

void TestSchema::uniqueIndexRefusesDuplicate_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<DatabaseRole>("role");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QVariantList>("values");
    // Each case names the column or columns that must be unique. Its insert is run twice with the
    // same values, and the second run must throw SqlError.
    const QList<std::tuple<const char*, DatabaseRole, QString, QVariantList>> cases{
        {"Btype.FLCode", DatabaseRole::Main, "INSERT INTO Btype(FLCode,DW1) VALUES(?,?)", {"00001", "甲"}},
        {"Ztype.FLCode", DatabaseRole::Main, "INSERT INTO Ztype(FLCode,ZY1) VALUES(?,?)", {"00001", "乙"}},
        {"ExpressList.FLCode", DatabaseRole::Main, "INSERT INTO ExpressList(FLCode) VALUES(?)", {7}},
        {"ExpressList.PaLi", DatabaseRole::Main, "INSERT INTO ExpressList(PaLi) VALUES(?)", {7}},
        {"BarCodeList.FLCode", DatabaseRole::Main, "INSERT INTO BarCodeList(FLCode) VALUES(?)", {3}},
        {"LoginUser.ZYFLCode", DatabaseRole::Main, "INSERT INTO LoginUser(ZYFLCode) VALUES(?)", {"00002"}},
        {"ReportExp.FullName", DatabaseRole::Main, "INSERT INTO ReportExp(FullName) VALUES(?)", {"顺丰速运"}},
        {"ReportSub.FullName+ItemName",
         DatabaseRole::Main,
         "INSERT INTO ReportSub(FullName,ItemName) VALUES(?,?)",
         {"顺丰速运", "寄件人"}},
        {"COLOR.FullName", DatabaseRole::Main, "INSERT INTO COLOR(Code,FullName) VALUES(?,?)", {1, "红色"}},
        {"Bill_Col.BillName",
         DatabaseRole::Configuration,
         "INSERT INTO Bill_Col(BillName) VALUES(?)",
         {"历史快递单"}},
        {"PrintLast.BillName",
         DatabaseRole::Configuration,
         "INSERT INTO PrintLast(BillName) VALUES(?)",
         {"DWXX"}},
    };
    // Every case runs on every engine from testEngines, in rows named engine/case.
    for (Engine engine : testEngines())
        for (const auto& [name, role, insert, values] : cases)
            QTest::addRow("%s/%s", qPrintable(engineName(engine)), name)
                << engine << role << insert << values;
}

void TestSchema::uniqueIndexRefusesDuplicate()
{
    QFETCH(Engine, engine);
    QFETCH(DatabaseRole, role);
    QFETCH(QString, insert);
    QFETCH(QVariantList, values);
    ScratchDatabase scratch(engine);
    auto db = freshDatabase(scratch, role);

    db->exec(insert, values);
    // The first insert must succeed, so a throw here can only come from the duplicate.
    QVERIFY_THROWS_EXCEPTION(SqlError, db->exec(insert, values));
}

void TestSchema::identityColumnsCountUp_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QString>("select");
    // Each insert leaves out the identity column. Each select orders by the inserted text, so a, b
    // and c come back in insertion order.
    const QList<std::tuple<const char*, QString, QString>> cases{
        {"ReportExp.Code", "INSERT INTO ReportExp(FullName) VALUES(?)",
         "SELECT Code FROM ReportExp ORDER BY FullName"},
        {"CaZuLog.Code", "INSERT INTO CaZuLog(BillName) VALUES(?)",
         "SELECT Code FROM CaZuLog ORDER BY BillName"},
        {"BackupName.Code", "INSERT INTO BackupName(FileName) VALUES(?)",
         "SELECT Code FROM BackupName ORDER BY FileName"},
        {"DisTrict.fID", "INSERT INTO DisTrict(fProvince) VALUES(?)",
         "SELECT fID FROM DisTrict ORDER BY fProvince"},
        {"LoginUser.Code", "INSERT INTO LoginUser(ZYFLCode) VALUES(?)",
         "SELECT Code FROM LoginUser ORDER BY ZYFLCode"},
    };
    for (Engine engine : testEngines())
        for (const auto& [name, insert, select] : cases)
            QTest::addRow("%s/%s", qPrintable(engineName(engine)), name) << engine << insert << select;
}

void TestSchema::identityColumnsCountUp()
{
    QFETCH(Engine, engine);
    QFETCH(QString, insert);
    QFETCH(QString, select);
    ScratchDatabase scratch(engine);
    auto db = freshDatabase(scratch, DatabaseRole::Main);

    for (const char* value : {"a", "b", "c"})
        db->exec(insert, {QString::fromLatin1(value)});

    const QList<qlonglong> numbers = integers(*db, select);
    QCOMPARE(numbers.size(), 3);
    QVERIFY2(numbers.at(0) > 0, "the database gives the first number");
    // Only strict growth is required, not consecutive numbers.
    QVERIFY(numbers.at(0) < numbers.at(1));
    QVERIFY(numbers.at(1) < numbers.at(2));
}

void TestSchema::newRowTakesDefaults()
{
    QFETCH(int, engine);
    ScratchDatabase mainScratch{Engine(engine)}, configScratch{Engine(engine)};
    auto main = freshDatabase(mainScratch, DatabaseRole::Main);
    auto config = freshDatabase(configScratch, DatabaseRole::Configuration);
    main->exec(QStringLiteral("INSERT INTO Btype(FLCode) VALUES(?)"), {QStringLiteral("00001")});
    main->exec(QStringLiteral("INSERT INTO ReportSub(FullName) VALUES(?)"), {QStringLiteral("EMS")});
    main->exec(QStringLiteral("INSERT INTO ReportExp(FullName) VALUES(?)"), {QStringLiteral("EMS")});
    config->exec(QStringLiteral("INSERT INTO Bill_Col(BillName) VALUES(?)"), {QStringLiteral("快递模板")});

    // falseLiteral gives the engine's spelling of false. The row is found only if FLGroup
    // defaulted to empty text and YN to false.
    QSqlQuery contact = main->query(QStringLiteral("SELECT * FROM Btype WHERE FLGroup='' AND YN=") +
                                    main->dialect().falseLiteral());
    QVERIFY2(contact.next(), "a new contact has an empty group and is no group itself");
    QCOMPARE(contact.value("PaLi").toInt(), 0);
    // DW16 must get a non-NULL default.
    QVERIFY(!contact.value("DW16").isNull());
    // 111000 is the ComTag default the schema must set.
    QCOMPARE(main->scalar(QStringLiteral("SELECT ComTag FROM ReportSub")).toInt(), 111000);
    QCOMPARE(main->scalar(QStringLiteral("SELECT Qty FROM ReportExp")).toInt(), 1);

    QSqlQuery layout = config->query(QStringLiteral("SELECT * FROM Bill_Col WHERE BillName=?"),
                                     {QStringLiteral("快递模板")});
    QVERIFY(layout.next());
    QCOMPARE(layout.value("Width").toInt(), 0);
    QCOMPARE(layout.value("Height").toInt(), 0);
    // Layout slots must default to empty text rather than NULL, at both ends of the A range and in
    // B1 and B2.
    for (const char* slot : {"A0", "A1", "A96", "B1", "B2"}) {
        QVERIFY2(!layout.value(slot).isNull(), slot);
        QCOMPARE(layout.value(slot).toString(), QString());
    }
}

void TestSchema::reservedColumnNamesWork()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = freshDatabase(scratch, DatabaseRole::Main);

    // Left and Top are SQL keywords, so the insert quotes them with Dialect::quoted. Reading them
    // back by name from the record needs no quoting.
    db->exec(QStringLiteral("INSERT INTO ReportExp(FullName,%1,%2) VALUES(?,?,?)")
                 .arg(Dialect::quoted(QStringLiteral("Left")), Dialect::quoted(QStringLiteral("Top"))),
             {QStringLiteral("EMS"), -1.3, -0.6});

    QSqlQuery q =
        db->query(QStringLiteral("SELECT * FROM ReportExp WHERE FullName=?"), {QStringLiteral("EMS")});
    QVERIFY(q.next());
    // Negative fractions show the columns keep both the sign and the decimals.
    QCOMPARE(q.value("Left").toDouble(), -1.3);
    QCOMPARE(q.value("Top").toDouble(), -0.6);
}

void TestSchema::textRoundTrips_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("text");
    for (Engine engine : testEngines()) {
        const QString name = engineName(engine);
        // An apostrophe that would break an unbound quoted literal, characters outside the Basic
        // Multilingual Plane, and CR LF with double quotes.
        QTest::addRow("%s/apostrophe", qPrintable(name)) << engine << QStringLiteral("O'Brien's 店");
        QTest::addRow("%s/emoji", qPrintable(name)) << engine << QStringLiteral("快递🚚到了😀");
        QTest::addRow("%s/line breaks", qPrintable(name))
            << engine << QStringLiteral("广州市\r\n天河区 \"1号\"");
    }
}

void TestSchema::textRoundTrips()
{
    QFETCH(Engine, engine);
    QFETCH(QString, text);
    ScratchDatabase scratch(engine);
    auto db = freshDatabase(scratch, DatabaseRole::Main);

    db->exec(QStringLiteral("INSERT INTO Btype(FLCode,DW1,DW8) VALUES(?,?,?)"),
             {QStringLiteral("00001"), text, text});

    // The text is also the WHERE value, so matching on it is tested as well as storing it.
    QSqlQuery q = db->query(QStringLiteral("SELECT DW1,DW8 FROM Btype WHERE DW1=?"), {text});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), text);
    QCOMPARE(q.value(1).toString(), text);
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
