/*
 * Tests the province, city and town store over the DisTrict table, once for each engine row that
 * addEngineRows supplies, each time on a fresh scratch database whose main schema has no rows. The
 * tests pin down a placeholder rule: a province or city with no children reads back as one empty
 * name. That empty row is taken over by the first child and comes back when the last child is
 * deleted. Names are listed by the position of their earliest remaining row. Refusal messages,
 * confirmation texts, names with apostrophes and the seeded divisions are also checked.
 */
#include "address_book_fixture.h"
#include "addressbook/district_store.h"
#include "db/seed.h"
#include "engine_rows.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestDistrictStore : public QObject
{
    Q_OBJECT

private slots:
    // Each _data slot fills the engine column that the test reads with QFETCH, so every test below
    // runs once per engine row.
    void entryOrderAndCascade_data() { addEngineRows(); }
    void entryOrderAndCascade();
    void firstCityReplacesTheEmptyRow_data() { addEngineRows(); }
    void firstCityReplacesTheEmptyRow();
    void firstTownReplacesOnlyItsCitysEmptyRow_data() { addEngineRows(); }
    void firstTownReplacesOnlyItsCitysEmptyRow();
    void deletingTheLastNameKeepsTheParent_data() { addEngineRows(); }
    void deletingTheLastNameKeepsTheParent();
    void refusals_data() { addEngineRows(); }
    void refusals();
    void namesWithApostrophes_data() { addEngineRows(); }
    void namesWithApostrophes();
    void seededDivisions_data() { addEngineRows(); }
    void seededDivisions();
};

void TestDistrictStore::entryOrderAndCascade()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    // emptyMainDatabase gives the main schema with no rows, so the counts below come only from
    // what the test adds.
    auto db = emptyMainDatabase(scratch);
    DistrictStore store(*db);
    for (const char* province : {"浙江", "安徽", "北京"})
        QVERIFY(store.addProvince(province).done());
    QVERIFY(store.addCity(QString("安徽"), "合肥").done());
    QVERIFY(store.addCity(QString("安徽"), "芜湖").done());
    QVERIFY(store.addCity(QString("安徽"), "安庆").done());
    QVERIFY(store.addTown(QString("安徽"), QString("合肥"), "蜀山区").done());
    QVERIFY(store.addTown(QString("安徽"), QString("合肥"), "包河区").done());
    // Entry order, not name order; a province keeps its place when its first city arrives.
    QCOMPARE(store.provinces(), (QStringList{"浙江", "安徽", "北京"}));
    QCOMPARE(store.cities("安徽"), (QStringList{"合肥", "芜湖", "安庆"}));
    QCOMPARE(store.towns("安徽", "合肥"), (QStringList{"蜀山区", "包河区"}));
    // 芜湖 has no towns, so the result is the one-element placeholder list, not an empty list.
    QCOMPARE(store.towns("安徽", "芜湖"), QStringList{""});
    QCOMPARE(store.cities("浙江"), QStringList{""});
    // An unknown province yields an empty list, which is how a missing parent differs from a
    // childless one.
    QVERIFY(store.cities("不存在").isEmpty());
}

void TestDistrictStore::firstCityReplacesTheEmptyRow()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    DistrictStore store(*db);
    QVERIFY(store.addProvince("湖北").done());
    QVERIFY(store.addProvince("湖南").done());
    QCOMPARE(store.cities("湖北"), QStringList{""});
    QVERIFY(store.addCity(QString("湖北"), "武汉").done());
    QCOMPARE(store.cities("湖北"), QStringList{"武汉"});
    QCOMPARE(store.cities("湖南"), QStringList{""}); // other provinces keep theirs
    // Two rows for two provinces shows that 武汉 reused 湖北's empty-city row rather than adding a
    // third row.
    QCOMPARE(rowCount(*db, "DisTrict"), 2);
}

void TestDistrictStore::firstTownReplacesOnlyItsCitysEmptyRow()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    DistrictStore store(*db);
    QVERIFY(store.addProvince("广东").done());
    QVERIFY(store.addCity(QString("广东"), "广州").done());
    QVERIFY(store.addCity(QString("广东"), "深圳").done());
    QVERIFY(store.addTown(QString("广东"), QString("广州"), "天河区").done());
    QCOMPARE(store.towns("广东", "广州"), QStringList{"天河区"});
    // 深圳 still has its own empty-town row, because adding 天河区 only touched the row for 广州.
    QCOMPARE(store.towns("广东", "深圳"), QStringList{""});
    QCOMPARE(store.cities("广东"), (QStringList{"广州", "深圳"}));
}

void TestDistrictStore::deletingTheLastNameKeepsTheParent()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    DistrictStore store(*db);
    QVERIFY(store.addProvince("江苏").done());
    QVERIFY(store.addProvince("山东").done());
    QVERIFY(store.addCity(QString("江苏"), "南京").done());
    QVERIFY(store.addCity(QString("江苏"), "苏州").done());
    QVERIFY(store.addTown(QString("江苏"), QString("南京"), "鼓楼区").done());
    QVERIFY(store.addTown(QString("江苏"), QString("南京"), "玄武区").done());

    QVERIFY(store.deleteTown("江苏", "南京", "鼓楼区").done());
    QCOMPARE(store.towns("江苏", "南京"), QStringList{"玄武区"});
    QVERIFY(store.deleteTown("江苏", "南京", "玄武区").done());
    // Removing the last town restores 南京's empty-town row, so the city itself survives.
    QCOMPARE(store.towns("江苏", "南京"), QStringList{""});
    // A name's place is that of its earliest remaining row: 南京's first row (鼓楼区) is gone.
    QCOMPARE(store.cities("江苏"), (QStringList{"苏州", "南京"}));

    QVERIFY(store.deleteCity("江苏", "南京").done());
    QCOMPARE(store.cities("江苏"), QStringList{"苏州"});
    QVERIFY(store.deleteCity("江苏", "苏州").done());
    // Deleting the last city leaves 江苏 with its placeholder row.
    QCOMPARE(store.cities("江苏"), QStringList{""});
    QCOMPARE(store.provinces(), (QStringList{"山东", "江苏"})); // its first row went with 南京

    QVERIFY(store.deleteProvince("江苏").done());
    QCOMPARE(store.provinces(), QStringList{"山东"});
    // The single remaining row is 山东's placeholder, so deleting a province also removes its
    // placeholder.
    QCOMPARE(rowCount(*db, "DisTrict"), 1);
}

void TestDistrictStore::refusals()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    DistrictStore store(*db);
    QVERIFY(store.addProvince("四川").done());
    QVERIFY(store.addCity(QString("四川"), "成都").done());
    QVERIFY(store.addTown(QString("四川"), QString("成都"), "武侯区").done());

    // "四川\n" is refused as a copy of 四川, so the name is trimmed before the duplicate test, and the
    // message uses the trimmed name.
    QCOMPARE(store.addProvince("四川\n").message, QString("四川已存在"));
    QCOMPARE(store.addCity(QString("四川"), "成都").message, QString("成都已存在"));
    QCOMPARE(store.addTown(QString("四川"), QString("成都"), "武侯区").message, QString("武侯区已存在"));
    // A missing parent is refused with a message naming the level to pick. The province is tested
    // before the city, as the next two lines show.
    QCOMPARE(store.addCity(std::nullopt, "绵阳").message, QString("请先选择[省/直辖市]"));
    QCOMPARE(store.addTown(std::nullopt, std::nullopt, "青羊区").message, QString("请先选择[省/直辖市]"));
    QCOMPARE(store.addTown(QString("四川"), std::nullopt, "青羊区").message, QString("请先选择[市/县]"));
    // None of the refused calls wrote a row, so 四川/成都/武侯区 is still the only row.
    QCOMPARE(rowCount(*db, "DisTrict"), 1);
    // The confirmation texts come from static builders and need no database.
    QCOMPARE(DistrictStore::deleteProvinceQuestion("四川"),
             QString("删除省/直辖市[四川],将删除下级所有资料,您确认要删除吗?"));
    QCOMPARE(DistrictStore::deleteCityQuestion("成都"),
             QString("删除市/县[成都],将删除下级所有资料,您确认要删除吗?"));
    QCOMPARE(DistrictStore::deleteTownQuestion("武侯区"), QString("您确认要删除[武侯区]吗?"));
    // An empty box adds an empty name, once.
    QVERIFY(store.addProvince("").done());
    // " " trims to the empty name that was just added, so the message is just the suffix with no
    // name in front.
    QCOMPARE(store.addProvince(" ").message, QString("已存在"));
}

void TestDistrictStore::namesWithApostrophes()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    DistrictStore store(*db);
    QVERIFY(store.addProvince("Xi'an Prov").done());
    QVERIFY(store.addCity(QString("Xi'an Prov"), "Xi'an").done());
    QVERIFY(store.addTown(QString("Xi'an Prov"), QString("Xi'an"), "Qu'jiang").done());
    QCOMPARE(store.towns("Xi'an Prov", "Xi'an"), QStringList{"Qu'jiang"});
    QVERIFY(store.deleteCity("Xi'an Prov", "Xi'an").done());
    // Deleting the only city restores the empty-city placeholder, even with apostrophes in every
    // name.
    QCOMPARE(store.cities("Xi'an Prov"), QStringList{""});
}

void TestDistrictStore::seededDivisions()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // seedMainDatabase fills the main database before the store reads it.
    seedMainDatabase(*db);
    DistrictStore store(*db);
    const QStringList provinces = store.provinces();
    QCOMPARE(provinces.size(), 34);
    const QStringList cities = store.cities(provinces.first());
    QVERIFY(!cities.isEmpty());
    // The placeholder list is also non-empty, so these checks show only that the seeded first
    // province and city can be read.
    QVERIFY(!store.towns(provinces.first(), cities.first()).isEmpty());
}

// QTEST_GUILESS_MAIN creates a core application without widgets, which is enough for database-only
// tests.
QTEST_GUILESS_MAIN(TestDistrictStore)
#include "tst_district_store.moc"
