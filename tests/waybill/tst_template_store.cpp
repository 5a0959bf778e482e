/*
 * Tests TemplateStore against a scratch catalogue database for each engine in testEngines(). Each
 * test makes a new ScratchDatabase, opens it with catalogueDatabase, and seeds template rows
 * through insertTemplate or raw SQL. It then checks what the store gives back: the picker list
 * with frequently used names above a separator line, the management list and its flag setters, a
 * full record round trip, the defaults for a bare row, and page-setting updates. Only
 * convertedYesCountsAsYes is fixed to SQLite.
 */
#include "engine_rows.h"
#include "waybill/template_store.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestTemplateStore : public QObject
{
    Q_OBJECT

private slots:
    void listTemplateChoices_data();
    void listTemplateChoices();
    void convertedYesCountsAsYes();
    // The shared engine rows supply the int "engine" column that these tests fetch, so each test
    // runs once per engine.
    void managementListAndFlags_data() { addEngineRows(); }
    void managementListAndFlags();
    void recordRoundTrip_data() { addEngineRows(); }
    void recordRoundTrip();
    void newTemplateDefaults_data() { addEngineRows(); }
    void newTemplateDefaults();
    void pageSettings_data() { addEngineRows(); }
    void pageSettings();
};

namespace {

// The separator line that listTemplateChoices puts between the frequently used group and the rest;
// it is expected even when both groups are empty.
const QString kSeparator = QString(27, QLatin1Char('-'));

} // namespace

void TestTemplateStore::listTemplateChoices_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QStringList>("frequent");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QStringList>("disabled");
    QTest::addColumn<QStringList>("expected");
    for (Engine engine : testEngines()) {
        // Prefixing the engine name keeps row names unique across the engine loop.
        const QString e = engineName(engine) + ": ";
        // Each group is sorted by name on its own: frequent {zto, ems} gives ems, zto above the
        // separator, and {yto, sto} gives sto, yto below it.
        QTest::newRow(qPrintable(e + "both groups by name"))
            << int(engine) << QStringList{"zto", "ems"} << QStringList{"yto", "sto"} << QStringList{}
            << QStringList{"ems", "zto", kSeparator, "sto", "yto"};
        QTest::newRow(qPrintable(e + "no frequently used: separator first"))
            << int(engine) << QStringList{} << QStringList{"b", "a"} << QStringList{}
            << QStringList{kSeparator, "a", "b"};
        QTest::newRow(qPrintable(e + "only frequently used"))
            << int(engine) << QStringList{"a"} << QStringList{} << QStringList{}
            << QStringList{"a", kSeparator};
        // With no templates at all, the list is just the separator.
        QTest::newRow(qPrintable(e + "no template"))
            << int(engine) << QStringList{} << QStringList{} << QStringList{} << QStringList{kSeparator};
        // Disabled b is inserted as frequently used (i = 0) and d as not (i = 1), so the test
        // shows that neither group offers a disabled template.
        QTest::newRow(qPrintable(e + "disabled never offered"))
            << int(engine) << QStringList{"a"} << QStringList{"c"} << QStringList{"b", "d"}
            << QStringList{"a", kSeparator, "c"};
        QTest::newRow(qPrintable(e + "chinese names in pinyin order"))
            << int(engine) << QStringList{"顺丰", "示例模板", "长途"} << QStringList{"顺", "示", "长"}
            << QStringList{} << QStringList{"长途", "示例模板", "顺丰", kSeparator, "长", "示", "顺"};
        // An empty name is kept and sorts before "o'k", and the apostrophe comes back unchanged.
        QTest::newRow(qPrintable(e + "empty name and apostrophe"))
            << int(engine) << QStringList{} << QStringList{"o'k", ""} << QStringList{}
            << QStringList{kSeparator, "", "o'k"};
    }
}

void TestTemplateStore::listTemplateChoices()
{
    QFETCH(int, engine);
    QFETCH(QStringList, frequent);
    QFETCH(QStringList, others);
    QFETCH(QStringList, disabled);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    // The boolean arguments are frequently used, then disabled.
    for (const QString& name : frequent)
        insertTemplate(*db, name, true, false);
    for (const QString& name : others)
        insertTemplate(*db, name, false, false);
    // Disabled ones alternate between frequently used and not: neither is offered.
    for (qsizetype i = 0; i < disabled.size(); ++i)
        insertTemplate(*db, disabled.at(i), i % 2 == 0, true);
    QTEST(TemplateStore(*db).listTemplateChoices(), "expected");
}

void TestTemplateStore::convertedYesCountsAsYes()
{
    // Old data stored yes as -1; SQLite keeps whatever number a converter wrote.
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = catalogueDatabase(scratch);
    // Both flags hold -1 here, yet 'old' must count as frequently used and 'stopped' as disabled
    // as well.
    db->exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES('old',-1,0)");
    db->exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES('stopped',-1,-1)");
    QCOMPARE(TemplateStore(*db).listTemplateChoices(), (QStringList{"old", kSeparator}));
    // Index 1 is 'stopped' because listTemplates sorts by name, and it keeps disabled rows that
    // listTemplateChoices leaves out.
    QCOMPARE(TemplateStore(*db).listTemplates().at(1).disabled, true);
}

void TestTemplateStore::managementListAndFlags()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const TemplateStore store(*db);
    // A new scratch database holds no templates, so every later row comes from this test.
    QVERIFY(store.listTemplates().isEmpty());
    // insertTemplate returns the new row's code; with no flags given, b is neither frequently used
    // nor disabled, as the comparison below confirms.
    const int b = insertTemplate(*db, "b");
    const int a = insertTemplate(*db, "a", true, false);
    // The rows come in name order, not insertion order, so a, inserted second, is first.
    QCOMPARE(store.listTemplates(), (QList<TemplateListRow>{{a, "a", true, false}, {b, "b", false, false}}));

    // Ticking 常用 moves a template above the separator; ticking 停用 takes it out.
    QVERIFY(store.setFrequentlyUsed(b, true));
    // Once both are frequently used, they sort by name above the separator.
    QCOMPARE(store.listTemplateChoices(), (QStringList{"a", "b", kSeparator}));
    QVERIFY(store.setDisabled(a, true));
    // Disabling wins over frequently used: a drops out of the choices entirely.
    QCOMPARE(store.listTemplateChoices(), (QStringList{"b", kSeparator}));
    QVERIFY(store.setFrequentlyUsed(b, false));
    QVERIFY(store.setDisabled(a, false));
    QCOMPARE(store.listTemplateChoices(), (QStringList{"a", kSeparator, "b"}));
    // Clearing the flags restores exactly the starting rows.
    QCOMPARE(store.listTemplates(), (QList<TemplateListRow>{{a, "a", true, false}, {b, "b", false, false}}));
    // A setter returns false when no row has the code.
    QVERIFY(!store.setDisabled(9999, true));

    // The manager lists by name as Chinese readers sort (长 < 示 < 顺), not by character code.
    const int shun = insertTemplate(*db, "顺丰");
    const int shi = insertTemplate(*db, "示例模板");
    const int chang = insertTemplate(*db, "长途");
    // Only the codes are compared, so the order check does not depend on the flags.
    QList<int> codes;
    for (const TemplateListRow& row : store.listTemplates())
        codes << row.code;
    QCOMPARE(codes, (QList<int>{a, b, chang, shi, shun}));
}

void TestTemplateStore::recordRoundTrip()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const TemplateStore store(*db);
    WaybillTemplate t;
    // The apostrophe and the Chinese text in the name must survive both the write and the lookup
    // by name.
    t.name = "D'Artagnan 快递";
    t.image = jpegBytes(Qt::red);
    t.paperWidth = Length::cm(23.5);
    t.paperHeight = Length::cm(14.05);
    t.offsetLeft = Length::cm(0.4);
    t.offsetTop = Length::cm(-2.25);
    t.feed = WaybillTemplate::FeedDirection::Along;
    t.numbering = {true, "EM", "00123456785", "EMS", "CN", 3};
    t.frequentlyUsed = true;
    t.disabled = false;
    const int code = store.insert(t);
    QVERIFY(code > 0);

    const std::optional<WaybillTemplate> back = store.readByName(t.name);
    QVERIFY(back);
    QCOMPARE(back->code, code);
    QCOMPARE(back->name, t.name);
    QCOMPARE(back->image, t.image);
    // Lengths are compared fuzzily, since stored numbers need not return bit for bit.
    QVERIFY(back->paperWidth.fuzzyEquals(t.paperWidth));
    QVERIFY(back->paperHeight.fuzzyEquals(t.paperHeight));
    QVERIFY(back->offsetLeft.fuzzyEquals(t.offsetLeft));
    QVERIFY(back->offsetTop.fuzzyEquals(t.offsetTop));
    QCOMPARE(back->feed, t.feed);
    QCOMPARE(back->numbering, t.numbering);
    QCOMPARE(back->frequentlyUsed, true);
    QCOMPARE(back->disabled, false);
    QCOMPARE(store.readByCode(code)->name, t.name);
    QCOMPARE(store.readNumberingRule(t.name), std::optional<NumberingRule>(t.numbering));
    // Lookup matches the whole name only, so a prefix of an existing name finds nothing.
    QVERIFY(!store.readByName("D'Artagnan"));
    QVERIFY(store.nameExists(t.name));
    // The second argument excludes the row with that code, so the name's only holder does not
    // count as a clash.
    QVERIFY(!store.nameExists(t.name, code));
}

void TestTemplateStore::newTemplateDefaults()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    // A row written by another program with only a name: empty direction reads as 横向, Qty 1.
    insertTemplate(*db, "bare");
    const WaybillTemplate t = *TemplateStore(*db).readByName("bare");
    QCOMPARE(t.feed, WaybillTemplate::FeedDirection::Across);
    QCOMPARE(t.numbering.increment, qint64(1));
    QVERIFY(!t.numbering.autoNumber);
    QVERIFY(!t.frequentlyUsed && !t.disabled);

    // A default-constructed template carries these paper and offset values in centimetres.
    const WaybillTemplate fresh;
    QCOMPARE(fresh.paperWidth.cmText(), QString("22.00"));
    QCOMPARE(fresh.paperHeight.cmText(), QString("12.70"));
    QCOMPARE(fresh.offsetLeft.cmText(), QString("-1.30"));
    QCOMPARE(fresh.offsetTop.cmText(), QString("-0.60"));
}

void TestTemplateStore::pageSettings()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    WaybillTemplate t;
    t.name = "EMS";
    const TemplateStore store(*db);
    store.insert(t);
    // Three steps right and one down from -1.30, -0.60.
    const Length step = Length::cm(0.1);
    // Worked values: left is -1.30 + 3 × 0.10 = -1.00 and top is -0.60 + 0.10 = -0.50; the width
    // is set to 21 cm.
    QVERIFY(store.savePageSettings("EMS", t.offsetLeft + step * 3, t.offsetTop + step, Length::cm(21),
                                   Length::cm(12), WaybillTemplate::FeedDirection::Across));
    const WaybillTemplate back = *store.readByName("EMS");
    QCOMPARE(back.offsetLeft.cmText(), QString("-1.00"));
    QCOMPARE(back.offsetTop.cmText(), QString("-0.50"));
    // LEFT is an SQL keyword, so the column name goes through Dialect::quoted; the raw value -1.0
    // shows the column stores centimetres.
    QCOMPARE(db->scalar(QStringLiteral("SELECT %1 FROM ReportExp").arg(Dialect::quoted("Left"))).toDouble(),
             -1.0);
    QCOMPARE(back.paperWidth.cmText(), QString("21.00"));
    // Saving returns false when no template has the name.
    QVERIFY(!store.savePageSettings("missing", Length(), Length(), Length(), Length(),
                                    WaybillTemplate::FeedDirection::Across));
}

QTEST_GUILESS_MAIN(TestTemplateStore)
#include "tst_template_store.moc"
