/*
 * Tests the address batch runner through in-memory text streams: each input line is a JSON string,
 * each output line a JSON object, error text goes to its own stream, and the return value counts
 * failed lines. run() feeds one string in and hands back the output lines, the error text and the
 * failure count; object() parses one output line. The tests cover positional mode, key order and
 * escaping in smart mode, bad lines that still yield an empty object so outputs stay paired with
 * inputs, and smart mode with and without a place index loaded on each test engine.
 */
#include "address_book_fixture.h"
#include "addressbook/address_batch.h"
#include "addressbook/district_index.h"
#include "engine_rows.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// What one run leaves behind: the output split into lines, all error text, and the count the
// runner returned.
struct BatchRun
{
    QStringList lines;
    QString errors;
    int failed = 0;
};

BatchRun run(const QString& input, AddressBatchMode mode, const DistrictIndex* index)
{
    QString in = input;
    QString out;
    BatchRun result;
    QTextStream inStream(&in);
    QTextStream outStream(&out);
    QTextStream errorStream(&result.errors);
    // The runner's return value is taken as the number of failed lines; badLinesKeepThePairing
    // expects 2 for two non-string lines.
    result.failed = runAddressBatch(inStream, outStream, errorStream, mode, index);
    // QTextStream buffers its writes, so it is flushed before result.errors is read by the caller.
    errorStream.flush();
    // Output ending in a newline splits into a trailing empty string, which is dropped so the line
    // count equals the input line count.
    result.lines = out.split('\n');
    if (result.lines.last().isEmpty())
        result.lines.removeLast();
    return result;
}

// An unparsable line gives an empty object here, so value() lookups return empty strings rather
// than failing.
QJsonObject object(const QString& line)
{
    return QJsonDocument::fromJson(line.toUtf8()).object();
}

} // namespace

class TestAddressBatch : public QObject
{
    Q_OBJECT

private slots:
    void positionalLinesInOrder();
    void keysInOrderAndEscaped();
    void badLinesKeepThePairing();
    void smartModeReadsThePlaceTable_data() { addEngineRows(); }
    void smartModeReadsThePlaceTable();
    void smartModeWithoutPlaces();
};

// In positional mode fields are split on the full-width comma, and the fourth field splits on
// spaces into province, city, district and detail.
void TestAddressBatch::positionalLinesInOrder()
{
    const BatchRun r = run("\"A，B，C，P Q R S，Z\"\n\"张三，13900000000，0571-1234567，浙江省 杭州市 西湖区 "
                           "文三路1号，310000\"\n",
                           AddressBatchMode::Positional, nullptr);
    QCOMPARE(r.failed, 0);
    QCOMPARE(r.lines.size(), 2);
    QCOMPARE(r.lines.at(0),
             "{\"name\":\"A\",\"mobile\":\"B\",\"phone\":\"C\",\"province\":\"P\",\"city\":\"Q\","
             "\"district\":\"R\",\"detail\":\"S\",\"postcode\":\"Z\"}");
    const QJsonObject second = object(r.lines.at(1));
    QCOMPARE(second.value("name").toString(), "张三");
    QCOMPARE(second.value("district").toString(), "西湖区");
    QCOMPARE(second.value("postcode").toString(), "310000");
    // Each line starts from empty fields: nothing carries over from the line before.
    const BatchRun carried = run("\"A，B，C，P Q R S，Z\"\n\"X\"\n", AddressBatchMode::Positional, nullptr);
    QCOMPARE(object(carried.lines.at(1)).value("name").toString(), QString());
    QCOMPARE(object(carried.lines.at(1)).value("postcode").toString(), "X");
}

void TestAddressBatch::keysInOrderAndEscaped()
{
    const BatchRun r = run(
        R"("公司：O'Brien \"蓝天\" 贸易有限公司\n联系人：王五\n手机：13500001111\n地址：浙江省杭州市拱墅区湖墅南路1号")",
        AddressBatchMode::Smart, nullptr);
    QCOMPARE(r.lines.size(), 1);
    const QString line = r.lines.first();
    QStringList keys;
    for (const char* key :
         {"name", "mobile", "phone", "province", "city", "district", "detail", "postcode", "company"})
        keys << QString("\"%1\":").arg(key);
    // Starting below zero lets the first key match at index 0; each next key must appear later in
    // the line.
    qsizetype at = -1;
    for (const QString& key : keys) {
        const qsizetype next = line.indexOf(key);
        QVERIFY2(next > at, qPrintable(key));
        at = next;
    }
    QCOMPARE(object(line).value("company").toString(), "O'Brien \"蓝天\" 贸易有限公司");
    QCOMPARE(object(line).value("name").toString(), "王五");
    // No company found: no key.
    const BatchRun plain = run("\"王五 13500001111\"", AddressBatchMode::Smart, nullptr);
    QVERIFY(!plain.lines.first().contains("company"));
    // With no company the object keeps only the eight fixed keys.
    QCOMPARE(object(plain.lines.first()).size(), 8);
}

void TestAddressBatch::badLinesKeepThePairing()
{
    const BatchRun r = run("\"A，B，C，P Q R S，Z\"\nnot json\n\n42\n\"D，E，F，P Q R S，Y\"\n",
                           AddressBatchMode::Positional, nullptr);
    QCOMPARE(r.failed, 2);
    // Five input lines give five output lines, so output line i always answers input line i.
    QCOMPARE(r.lines.size(), 5);
    QCOMPARE(object(r.lines.at(0)).value("name").toString(), "A");
    for (int i : {1, 2, 3})
        for (const QJsonValue& value : object(r.lines.at(i)))
            QCOMPARE(value.toString(), QString());
    QCOMPARE(object(r.lines.at(4)).value("name").toString(), "D");
    QVERIFY(r.errors.contains(QStringLiteral("第2行不是 JSON 字符串")));
    QVERIFY(r.errors.contains(QStringLiteral("第4行不是 JSON 字符串")));
    QVERIFY(!r.errors.contains(QStringLiteral("第3行")));
}

void TestAddressBatch::smartModeReadsThePlaceTable()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = emptyMainDatabase(scratch);
    // A desk's own table: a place the shipped list does not have, and a name with an apostrophe.
    for (const QStringList& row :
         {QStringList{"浙江省", "杭州市", "西湖区"}, QStringList{"浙江省", "杭州市", "未来科技城"},
          QStringList{"测试省", "O'Neil市", ""}})
        db->exec("INSERT INTO DisTrict(fProvince,fCity,fTown) VALUES(?,?,?)",
                 {row.at(0), row.at(1), row.at(2)});
    const DistrictIndex index = DistrictIndex::load(*db);
    // The test pins the size of an index loaded from three inserted rows, one of them with an
    // empty town.
    QCOMPARE(index.size(), 6);
    const BatchRun r = run("\"未来科技城文一西路1号 赵四 13600001111\"\n\"O'Neil市中心大街2号\"\n",
                           AddressBatchMode::Smart, &index);
    QCOMPARE(r.failed, 0);
    const QJsonObject first = object(r.lines.at(0));
    QCOMPARE(first.value("province").toString(), "浙江省");
    QCOMPARE(first.value("city").toString(), "杭州市");
    QCOMPARE(first.value("district").toString(), "未来科技城");
    QCOMPARE(first.value("detail").toString(), "文一西路1号");
    QCOMPARE(first.value("name").toString(), "赵四");
    QCOMPARE(first.value("mobile").toString(), "13600001111");
    const QJsonObject second = object(r.lines.at(1));
    QCOMPARE(second.value("province").toString(), "测试省");
    QCOMPARE(second.value("city").toString(), "O'Neil市");
}

// Without an index no province is recognised, yet the mobile number and name are still picked out
// of the text.
void TestAddressBatch::smartModeWithoutPlaces()
{
    const BatchRun r =
        run("\"浙江省杭州市西湖区文三路1号 赵四 13600001111\"", AddressBatchMode::Smart, nullptr);
    const QJsonObject o = object(r.lines.first());
    QCOMPARE(o.value("province").toString(), QString());
    QCOMPARE(o.value("mobile").toString(), "13600001111");
    QCOMPARE(o.value("name").toString(), "赵四");
}

QTEST_GUILESS_MAIN(TestAddressBatch)
#include "tst_address_batch.moc"
