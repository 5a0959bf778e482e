/*
 * Checks what the main and configuration seeds write into a freshly created schema, once per
 * engine row. Most tests get their database from seededMain, which creates the Main schema and
 * seeds it, then read tables back through the count and texts helpers and compare them with fixed
 * expectations. Other tests seed a second time, or seed again after deleting and editing rows.
 * These show that a repeat seed adds no duplicates and restores only the administrator and the
 * item catalogue. They also show that a caller's extra seed runs once, on a new database.
 */
#include "db/database.h"
#include "db/schema.h"
#include "db/seed.h"
#include "engine_rows.h"
#include "test_databases.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// Lets configurationString_data add an Engine column and lets configurationString fetch it with
// QFETCH; the other tests fetch the engine as an int and convert it.
Q_DECLARE_METATYPE(parvel::Engine)

namespace {

// The schema must exist before seeding because the seed writes into its tables. The default
// version is the one configurationString expects when seedMainDatabase is called with no version
// at all.
std::unique_ptr<Database> seededMain(const ScratchDatabase& scratch,
                                     const QString& version = QStringLiteral("20160506"))
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    seedMainDatabase(*db, version);
    return db;
}

// Reads the first column of the first row as an int, for COUNT, MIN and MAX queries; a NULL or
// unconvertible value reads as 0.
int count(const Database& db, const QString& sql, const QVariantList& params = {})
{
    return db.scalar(sql, params).toInt();
}

// Collects column 0 of every row in the order the query returns them; no rows gives an empty list.
QStringList texts(const Database& db, const QString& sql, const QVariantList& params = {})
{
    QStringList values;
    QSqlQuery q = db.query(sql, params);
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Row counts of every table the main seed fills.
QMap<QString, int> seededCounts(const Database& db)
{
    // Keyed by table name, so comparing two maps compares all eight counts at once. The names are
    // spliced into the SQL with arg, so they must be literal table names.
    QMap<QString, int> counts;
    for (const char* table :
         {"ReportItem", "Ztype", "LoginUser", "CONF", "Qtype", "DisTrict", "COLOR", "CHIMA"})
        counts[QString::fromLatin1(table)] = count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    return counts;
}

// Counts the non-empty lines of a resource and subtracts the first line. For example, four
// non-empty lines give 3. It returns -1 when the resource cannot be opened, which no COUNT can
// equal, so the districts comparison then fails.
int resourceRows(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) - 1;
}

} // namespace

// Each name_data slot calls addEngineRows so the matching test runs once per engine. The exception
// is configurationString_data, which also adds a version column.
class TestSeed : public QObject
{
    Q_OBJECT

private slots:
    void itemCatalogue_data() { addEngineRows(); }
    void itemCatalogue();
    void administratorCanLogIn_data() { addEngineRows(); }
    void administratorCanLogIn();
    void configurationString_data();
    void configurationString();
    void referenceLists_data() { addEngineRows(); }
    void referenceLists();
    void districts_data() { addEngineRows(); }
    void districts();
    void coloursAndSizes_data() { addEngineRows(); }
    void coloursAndSizes();
    void seedingTwiceAddsNothing_data() { addEngineRows(); }
    void seedingTwiceAddsNothing();
    void reseedRestoresOnlyWhatTheProgramNeeds_data() { addEngineRows(); }
    void reseedRestoresOnlyWhatTheProgramNeeds();
    void configurationDatabase_data() { addEngineRows(); }
    void configurationDatabase();
    void callersSeedOnlyANewDatabase_data() { addEngineRows(); }
    void callersSeedOnlyANewDatabase();
};

// Rows with an empty ItemName are skipped and the rest are ordered by PaLi, so the indexes in
// telling are positions in that ordering, not PaLi values.
void TestSeed::itemCatalogue()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);

    QSqlQuery q =
        db->query(QStringLiteral("SELECT ItemName,ItemLX FROM ReportItem WHERE ItemName<>'' ORDER BY PaLi"));
    QStringList names, kinds;
    while (q.next()) {
        names << q.value(0).toString();
        kinds << q.value(1).toString();
    }
    // The first check gives 104 names, and the set of 104 shows that no name repeats.
    QCOMPARE(names.size(), 104);
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 104);

    // Index, kind, name: the rows the program binds behaviour to.
    const QList<std::tuple<int, QString, QString>> telling{
        {0, "ComboBox", "寄件人选择器▼"},
        {1, "Edit", "寄件人"},
        {18, "ComboBox", "寄件人签名▼"},
        {19, "ComboBox", "收件人选择器▼"},
        {22, "ComboBox", "目的站▼"},
        {36, "Edit", "收件大头笔"},
        {37, "ComboBox", "物品内容▼"},
        {40, "Edit", "快递单号"},
        {54, "Edit", "应付款"},
        {56, "Edit", "代收款"},
        {58, "DateTimePicker", "日历表选择器▼"},
        {62, "Edit", "时"},
        {63, "Edit", "亿"},
        {64, "Edit", "仟萬"},
        {73, "Edit", "分"},
        {74, "Edit", "自定义01"},
        {83, "Edit", "自定义10"},
        {84, "CheckBox", "勾选01"},
        {103, "CheckBox", "勾选20"},
    };
    // names.size() is already known to be 104, so the highest index used here, 103, is in range.
    for (const auto& [index, kind, name] : telling) {
        QCOMPARE(names.at(index), name);
        QCOMPARE(kinds.at(index), kind);
    }
    // Twenty check boxes agree with the run from 勾选01 at index 84 to 勾选20 at index 103.
    QCOMPARE(kinds.count(QStringLiteral("CheckBox")), 20);
    QCOMPARE(kinds.count(QStringLiteral("DateTimePicker")), 1);
}

// The LEFT JOIN keeps the login row even when no Ztype row matches; a missing match would read ZY1
// as empty and fail the name check.
void TestSeed::administratorCanLogIn()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);

    QSqlQuery q =
        db->query(QStringLiteral("SELECT * FROM LoginUser A LEFT JOIN Ztype B ON A.ZYFLCode=B.FLCode "
                                 "ORDER BY A.Code"));
    QVERIFY(q.next());
    QCOMPARE(q.value("ZYFLCode").toString(), QStringLiteral("00000"));
    QCOMPARE(q.value("ZY1").toString(), QStringLiteral("管理员"));
    // Passes whether PassWord is NULL or an empty string, since both convert to an empty QString.
    QCOMPARE(q.value("PassWord").toString(), QString());
    QVERIFY(q.value("SysID").toBool());
    // Exactly one LoginUser row exists.
    QVERIFY(!q.next());

    // Outside the address-book tree, so pickers do not list him and the rebuild keeps him.
    QCOMPARE(count(*db,
                   QStringLiteral("SELECT COUNT(*) FROM Ztype WHERE FLCode=? AND FLGroup='' AND YN=") +
                       db->dialect().falseLiteral(),
                   {QStringLiteral("00000")}),
             1);
}

// Two rows per engine. An empty version means seedMainDatabase is called without one, so its
// default is what gets tested.
void TestSeed::configurationString_data()
{
    QTest::addColumn<Engine>("engine");
    QTest::addColumn<QString>("version");
    for (Engine engine : testEngines()) {
        QTest::addRow("%s/default", qPrintable(engineName(engine))) << engine << QString();
        QTest::addRow("%s/later", qPrintable(engineName(engine))) << engine << QStringLiteral("20991231");
    }
}

// The Configured text is fixed-width: 1 + 2 + 17 + 5 + 8 + 8 = 41 characters. The version sits at
// offsets 25 to 32, so an eight-character version such as 20991231 fills that field exactly.
void TestSeed::configurationString()
{
    QFETCH(Engine, engine);
    QFETCH(QString, version);
    ScratchDatabase scratch(engine);
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    // With no version given, the expected value is set after seeding to the default the seed is
    // assumed to use.
    if (version.isEmpty()) {
        seedMainDatabase(*db);
        version = QStringLiteral("20160506");
    } else {
        seedMainDatabase(*db, version);
    }

    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM CONF")), 1);
    const QString text = db->scalar(QStringLiteral("SELECT Configured FROM CONF")).toString();
    QCOMPARE(text.size(), 41);
    QCOMPARE(text.mid(0, 1), QStringLiteral("7"));
    QCOMPARE(text.mid(1, 2), QStringLiteral("50"));
    QCOMPARE(text.mid(3, 17), QString(17, QLatin1Char(' ')));
    QCOMPARE(text.mid(20, 5), QStringLiteral("KDDDY"));
    QCOMPARE(text.mid(25, 8), version);
    // The last eight characters, 33 to 40, must be blank; trimmed accepts spaces there.
    QCOMPARE(text.mid(33).trimmed(), QString());
}

// Each of the seven lists must be non-empty and hold no duplicate text.
void TestSeed::referenceLists()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);

    for (const char* list : {"始发站", "目的站", "寄件人签名", "物品内容", "收件员", "国家", "备注"}) {
        const QStringList items =
            texts(*db, QStringLiteral("SELECT QT1 FROM Qtype WHERE DataType=? ORDER BY PaLi"),
                  {QString::fromUtf8(list)});
        // The message is the list's name, so a failure says which list came up empty.
        QVERIFY2(!items.isEmpty(), list);
        QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), items.size());
    }
    // value(0) returns an empty string rather than asserting when the list is empty, so the
    // failure shows up as a comparison.
    QCOMPARE(texts(*db, QStringLiteral("SELECT QT1 FROM Qtype WHERE DataType=? ORDER BY PaLi"),
                   {QStringLiteral("国家")})
                 .value(0),
             QStringLiteral("中国"));
    // Exactly seven distinct DataType values, so the seed fills no list beyond the ones checked
    // above.
    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT DataType FROM Qtype) A")), 7);
    QCOMPARE(
        count(*db, QStringLiteral("SELECT MIN(PaLi) FROM Qtype WHERE DataType=?"), {QStringLiteral("备注")}),
        1);
}

// DisTrict must hold exactly as many rows as the resource has lines after the first.
void TestSeed::districts()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);

    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM DisTrict")),
             resourceRows(QStringLiteral(":/resources/districts/districts.tsv")));
    // 31 mainland provinces, Taiwan, Hong Kong and Macao.
    QCOMPARE(texts(*db, QStringLiteral("SELECT fProvince FROM DisTrict GROUP BY fProvince")).size(), 34);
    // Orders the provinces by the smallest fID each one has, which is the order they first appear
    // in the table.
    const QStringList entryOrder =
        texts(*db, QStringLiteral("SELECT fProvince FROM (SELECT MIN(fID) AS fID,fProvince "
                                  "FROM DisTrict GROUP BY fProvince) A ORDER BY fID"));
    QCOMPARE(entryOrder.first(), QStringLiteral("北京市"));
    QCOMPARE(entryOrder.last(), QStringLiteral("澳门特别行政区"));

    // 深圳市 belongs to exactly one province.
    QCOMPARE(texts(*db, QStringLiteral("SELECT fProvince FROM DisTrict WHERE fCity=? GROUP BY fProvince"),
                   {QStringLiteral("深圳市")}),
             QStringList{QStringLiteral("广东省")});
    const QStringList shenzhen =
        texts(*db, QStringLiteral("SELECT fTown FROM DisTrict WHERE fProvince=? AND fCity=?"),
              {QStringLiteral("广东省"), QStringLiteral("深圳市")});
    QVERIFY(shenzhen.contains(QStringLiteral("南山区")));
    QVERIFY(shenzhen.contains(QStringLiteral("福田区")));
    // No Shenzhen row has an empty town.
    QVERIFY(!shenzhen.contains(QString()));
    // Municipalities name themselves as their city; cities without districts list their towns.
    QCOMPARE(count(*db,
                   QStringLiteral("SELECT COUNT(*) FROM DisTrict WHERE fProvince=? AND fCity=? AND fTown=?"),
                   {QStringLiteral("北京市"), QStringLiteral("北京市"), QStringLiteral("朝阳区")}),
             1);
    QCOMPARE(count(*db,
                   QStringLiteral("SELECT COUNT(*) FROM DisTrict WHERE fProvince=? AND fCity=? AND fTown=?"),
                   {QStringLiteral("广东省"), QStringLiteral("东莞市"), QStringLiteral("虎门镇")}),
             1);
    // No row uses a placeholder city or town: an empty city, a city equal to 市辖区, or a city or
    // town containing 直辖.
    QCOMPARE(count(*db,
                   QStringLiteral("SELECT COUNT(*) FROM DisTrict WHERE fCity='' OR fCity LIKE '%直辖%' "
                                  "OR fCity=? OR fTown LIKE '%直辖%'"),
                   {QStringLiteral("市辖区")}),
             0);
}

// The queries name the tables in different letter cases (Color, ChiMa, CHIMA), so each engine must
// resolve those names the same way.
void TestSeed::coloursAndSizes()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);

    const QStringList colours = texts(*db, QStringLiteral("SELECT FullName FROM Color ORDER BY Code"));
    QVERIFY(colours.contains(QStringLiteral("黑色")));
    const QStringList sizes = texts(*db, QStringLiteral("SELECT FullName FROM ChiMa ORDER BY Code"));
    // Sizes ordered by Code must begin XS, S, M, L.
    QCOMPARE(sizes.mid(0, 4), (QStringList{"XS", "S", "M", "L"}));
    // Every size name is already upper case.
    for (const QString& size : sizes)
        QCOMPARE(size, size.toUpper());
    // The largest Code must equal the number of sizes; six sizes, for example, must end at Code 6.
    QCOMPARE(count(*db, QStringLiteral("SELECT MAX(Code) FROM CHIMA")), sizes.size());
}

// The second call passes no version, and all eight table counts must come out unchanged.
void TestSeed::seedingTwiceAddsNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);
    const QMap<QString, int> before = seededCounts(*db);

    seedMainDatabase(*db);

    QCOMPARE(seededCounts(*db), before);
    // Pins two counts so the equality above cannot pass on near-empty tables.
    QCOMPARE(before.value(QStringLiteral("ReportItem")), 104);
    QCOMPARE(before.value(QStringLiteral("LoginUser")), 1);
}

// The database's own seed adds no template; what a caller adds runs once, in a new database,
// after the catalogue is in place.
void TestSeed::callersSeedOnlyANewDatabase()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    int calls = 0;
    int catalogueRows = 0;
    // The callback counts its calls and reads ReportItem from the database it receives. Finding
    // 104 rows there shows it runs after the catalogue is written.
    const NewDatabaseSeed extra = [&](const Database& seeded) {
        ++calls;
        catalogueRows = count(seeded, QStringLiteral("SELECT COUNT(*) FROM ReportItem"));
    };
    seedMainDatabase(*db, QStringLiteral("20160506"), extra);
    // The second call finds a database that is already seeded, so calls stays at 1.
    seedMainDatabase(*db, QStringLiteral("20160506"), extra);
    QCOMPARE(calls, 1);
    QCOMPARE(catalogueRows, 104);
    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM ReportExp")), 0);
}

// Empties or edits five seeded tables, then seeds again with a different version.
void TestSeed::reseedRestoresOnlyWhatTheProgramNeeds()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seededMain(scratch);
    db->exec(QStringLiteral("DELETE FROM Qtype WHERE DataType=?"), {QStringLiteral("收件员")});
    db->exec(QStringLiteral("DELETE FROM COLOR"));
    db->exec(QStringLiteral("UPDATE CONF SET Configured=?"), {QStringLiteral("3")});
    db->exec(QStringLiteral("DELETE FROM LoginUser"));
    db->exec(QStringLiteral("DELETE FROM ReportItem"));

    // The deleted Qtype list and colours stay gone. CONF keeps "3" instead of taking the new
    // version, so an existing CONF row is not rewritten. The administrator and all 104 catalogue
    // rows come back.
    seedMainDatabase(*db, QStringLiteral("20200101"));

    QCOMPARE(
        count(*db, QStringLiteral("SELECT COUNT(*) FROM Qtype WHERE DataType=?"), {QStringLiteral("收件员")}),
        0);
    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM COLOR")), 0);
    QCOMPARE(db->scalar(QStringLiteral("SELECT Configured FROM CONF")).toString(), QStringLiteral("3"));
    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM LoginUser WHERE ZYFLCode=?"),
                   {QStringLiteral("00000")}),
             1);
    QCOMPARE(count(*db, QStringLiteral("SELECT COUNT(*) FROM ReportItem")), 104);
}

// Seeds a Configuration-role schema twice; exactly two BillName keys afterwards means the second
// call added nothing.
void TestSeed::configurationDatabase()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Configuration);

    seedConfigurationDatabase(*db);
    seedConfigurationDatabase(*db);

    QStringList keys = texts(*db, QStringLiteral("SELECT BillName FROM Bill_Col"));
    // The SELECT has no ORDER BY, so the keys are sorted before they are compared.
    keys.sort();
    QCOMPARE(keys, (QStringList{QStringLiteral("主窗体"), QStringLiteral("登录向导")}));
}

QTEST_GUILESS_MAIN(TestSeed)
#include "tst_seed.moc"
