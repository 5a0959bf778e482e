/*
 * Tests the tracking side of the history module. courierTrackingCode maps a template name to a
 * company code for the service, and TrackingSettings reads the service address from an ini file
 * and builds request URLs. evaluateTrackingPage decides from page HTML whether a waybill is signed
 * and when. BatchTracking walks the rows of a grid, asks the service for each row's page address,
 * reads that page, and signs off delivered rows in both the database and the grid. Batch tests run
 * against a TrackingServer and a FakeGrid on a scratch database, wait on the batch's signals and
 * inspect the request targets the server saw.
 */
#include "db/database.h"
#include "db/schema.h"
#include "engine_rows.h"
#include "history/batch_tracking.h"
#include "history/courier_tracking_code.h"
#include "history/tracking_page.h"
#include "history/tracking_page_reader.h"
#include "history/tracking_settings.h"
#include "history/ui/history_grid_access.h"
#include "test_databases.h"
#include "test_files.h"
#include "tracking_fakes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// The service key used throughout; several tests check that it never shows in log messages or in
// loggable URLs.
const QString kKey = QStringLiteral("0123456789abcdef");

// Creates the main schema, then inserts rows with keys 1 to rows, all unsigned. The key fills both
// FLCode and PaLi, and the sign-off queries below find rows by PaLi.
std::unique_ptr<Database> historyDatabase(const ScratchDatabase& scratch, int rows)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    for (int key = 1; key <= rows; ++key)
        db->exec("INSERT INTO ExpressList(FLCode,PaLi,Sign) VALUES(?,?,?)", {key, key, false});
    return db;
}

// Reads pages by handing over a fixed answer (no answer at all when silent).
class ScriptedPageReader : public TrackingPageReader
{
public:
    // Records every address it is asked for, so tests can compare the pages the batch asked for.
    void read(const QUrl& address) override
    {
        addresses << address;
        if (!silent)
            QTimer::singleShot(0, this, [this] { html.isNull() ? emit pageFailed() : emit pageRead(html); });
    }
    // Only counts the calls, so a test can see that stop reached the reader.
    void cancel() override { ++cancels; }

    QString html; // null: the read fails
    bool silent = false;
    QList<QUrl> addresses;
    int cancels = 0;
};

// Filled by collectMessage while it is installed as the Qt message handler. The test that installs
// it clears the list first.
QStringList messages;
void collectMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    messages << text;
}

} // namespace

class TestTracking : public QObject
{
    Q_OBJECT

private slots:
    void courierTable_data();
    void courierTable();
    void courierNotInTheTable();
    void requestText();
    void requestUrlCarriesEveryValueWhole_data();
    void requestUrlCarriesEveryValueWhole();
    // Batch tests take their _data rows from addEngineRows, so each runs once per database engine
    // and picks its engine with QFETCH(int, engine).
    void errorPagesAreNotDelivered_data() { addEngineRows(); }
    void errorPagesAreNotDelivered();
    void stallNamesTheRowAndResumeGoesOn();
    void stallMessages_data();
    void stallMessages();
    void settingsFromConnectIni();
    void pageEvaluation_data();
    void pageEvaluation();
    void batchSignsOffDeliveredWaybills_data() { addEngineRows(); }
    void batchSignsOffDeliveredWaybills();
    void signedRowsAreNeverRequested_data() { addEngineRows(); }
    void signedRowsAreNeverRequested();
    void failedRequestStallsTheBatch_data() { addEngineRows(); }
    void failedRequestStallsTheBatch();
    void noAddressSendsNothing();
    void stopEndsTheWalk_data() { addEngineRows(); }
    void stopEndsTheWalk();
    void pagesGoThroughTheReader_data();
    void pagesGoThroughTheReader();
    void stopCancelsThePageRead();
};

// Each row pairs a template name with its expected tracking code. The literal 无 is an expected
// code for some names and differs from the null string given for unknown names.
void TestTracking::courierTable_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QString>("code");
    QTest::newRow("1") << QStringLiteral("信丰物流") << QStringLiteral("xinfengwuliu");
    QTest::newRow("2") << QStringLiteral("信封") << QStringLiteral("youzhengguonei");
    QTest::newRow("3") << QStringLiteral("一邦速递") << QStringLiteral("yibangwuliu");
    QTest::newRow("4") << QStringLiteral("一邦速递网络") << QStringLiteral("yibangwuliu");
    QTest::newRow("5") << QStringLiteral("源安达快运") << QStringLiteral("yuananda");
    QTest::newRow("6") << QStringLiteral("运通中港物流") << QStringLiteral("yuntongkuaidi");
    QTest::newRow("7") << QStringLiteral("CCES快递") << QStringLiteral("cces");
    QTest::newRow("8") << QStringLiteral("EMS国际") << QStringLiteral("emsguoji");
    QTest::newRow("9") << QStringLiteral("港中能达速递") << QStringLiteral("ganzhongnengda");
    QTest::newRow("10") << QStringLiteral("加运美速递") << QStringLiteral("jiayunmeiwuliu");
    QTest::newRow("11") << QStringLiteral("快捷速递") << QStringLiteral("kuaijiesudi");
    QTest::newRow("12") << QStringLiteral("联昊通物流") << QStringLiteral("lianhaowuliu");
    QTest::newRow("13") << QStringLiteral("全晨快递") << QStringLiteral("quanchenkuaidi");
    QTest::newRow("14") << QStringLiteral("全日通快递") << QStringLiteral("quanritongkuaidi");
    QTest::newRow("15") << QStringLiteral("世纪同诚速递") << QStringLiteral("无");
    QTest::newRow("16") << QStringLiteral("顺丰速运") << QStringLiteral("shunfeng");
    QTest::newRow("17") << QStringLiteral("汇通快运") << QStringLiteral("huitongkuaidi");
    QTest::newRow("18") << QStringLiteral("UPS") << QStringLiteral("ups");
    QTest::newRow("19") << QStringLiteral("DHL国际") << QStringLiteral("dhl");
    QTest::newRow("20") << QStringLiteral("FedEx国际空运提单") << QStringLiteral("fedexcn");
    QTest::newRow("21") << QStringLiteral("TNT国际") << QStringLiteral("tnt");
    QTest::newRow("22") << QStringLiteral("EMS国内") << QStringLiteral("ems");
    QTest::newRow("23") << QStringLiteral("秀驿物流") << QStringLiteral("无");
    QTest::newRow("24") << QStringLiteral("德邦物流201206") << QStringLiteral("debangwuliu");
    QTest::newRow("25") << QStringLiteral("申通快递-淘宝") << QStringLiteral("shentong");
    QTest::newRow("26") << QStringLiteral("中通速递") << QStringLiteral("zhongtong");
    QTest::newRow("27") << QStringLiteral("申通（到付）") << QStringLiteral("shentong");
    QTest::newRow("28") << QStringLiteral("速通物流") << QStringLiteral("无");
    QTest::newRow("29") << QStringLiteral("FedEx联邦快递（国内）") << QStringLiteral("lianbangkuaidi");
    QTest::newRow("30") << QStringLiteral("申通快递201208") << QStringLiteral("shentong");
    QTest::newRow("31") << QStringLiteral("邮政物流") << QStringLiteral("youzhengguonei");
    QTest::newRow("32") << QStringLiteral("宅急送") << QStringLiteral("zhaijisong");
    QTest::newRow("33") << QStringLiteral("EMS国内（代收货款）") << QStringLiteral("ems");
    QTest::newRow("34") << QStringLiteral("EMS省内（代收货款）") << QStringLiteral("ems");
    QTest::newRow("35") << QStringLiteral("顺丰速运（香港）") << QStringLiteral("shunfeng");
    QTest::newRow("36") << QStringLiteral("如风达快递") << QStringLiteral("rufengda");
    QTest::newRow("37") << QStringLiteral("龙邦速递") << QStringLiteral("longbanwuliu");
    QTest::newRow("38") << QStringLiteral("民邦快递") << QStringLiteral("无");
    QTest::newRow("39") << QStringLiteral("城市映急") << QStringLiteral("无");
    QTest::newRow("40") << QStringLiteral("丰达速递") << QStringLiteral("无");
    QTest::newRow("41") << QStringLiteral("联昊通速递201212") << QStringLiteral("lianhaowuliu");
    QTest::newRow("42") << QStringLiteral("万家物流") << QStringLiteral("wanjiawuliu");
    QTest::newRow("43") << QStringLiteral("能达速递") << QStringLiteral("ganzhongnengda");
    QTest::newRow("44") << QStringLiteral("亚风速递") << QStringLiteral("yafengsudi");
    QTest::newRow("45") << QStringLiteral("EMS国内经济快递") << QStringLiteral("ems");
    QTest::newRow("46") << QStringLiteral("飞康达速运201303") << QStringLiteral("feikangda");
    QTest::newRow("47") << QStringLiteral("天天快递201303") << QStringLiteral("tiantian");
    QTest::newRow("48") << QStringLiteral("优速快递201303") << QStringLiteral("youshuwuliu");
    QTest::newRow("49") << QStringLiteral("EMS国内标准快递201302") << QStringLiteral("ems");
    QTest::newRow("50") << QStringLiteral("百世物流") << QStringLiteral("huitongkuaidi");
    QTest::newRow("51") << QStringLiteral("能达速递201303") << QStringLiteral("ganzhongnengda");
    QTest::newRow("52") << QStringLiteral("百世汇通") << QStringLiteral("huitongkuaidi");
    QTest::newRow("53") << QStringLiteral("圆通速递201309") << QStringLiteral("yuantong");
    QTest::newRow("54") << QStringLiteral("快捷快递") << QStringLiteral("kuaijiesudi");
    QTest::newRow("55") << QStringLiteral("龙邦物流201308") << QStringLiteral("longbanwuliu");
    QTest::newRow("56") << QStringLiteral("汇强快递") << QStringLiteral("huiqiangkuaidi");
    QTest::newRow("57") << QStringLiteral("速通物流201305") << QStringLiteral("无");
    QTest::newRow("58") << QStringLiteral("全峰快递201305") << QStringLiteral("quanfengkuaidi");
    QTest::newRow("59") << QStringLiteral("京广速递") << QStringLiteral("jinguangsudikuaijian");
    QTest::newRow("60") << QStringLiteral("宅急便201311") << QStringLiteral("zhaijisong");
    QTest::newRow("61") << QStringLiteral("安能物流") << QStringLiteral("shentong");
    QTest::newRow("62") << QStringLiteral("中国邮政电子商务小包") << QStringLiteral("youzhengguonei");
    QTest::newRow("63") << QStringLiteral("德邦201311") << QStringLiteral("debangwuliu");
    QTest::newRow("64") << QStringLiteral("平安达201309") << QStringLiteral("无");
    QTest::newRow("65") << QStringLiteral("晋越速递") << QStringLiteral("jinyuekuaidi");
    QTest::newRow("66") << QStringLiteral("新邦物流") << QStringLiteral("xinbangwuliu");
    QTest::newRow("67") << QStringLiteral("优速快递 VIP2013") << QStringLiteral("youshuwuliu");
    QTest::newRow("68") << QStringLiteral("顺丰速运201312") << QStringLiteral("shunfengen");
    QTest::newRow("69") << QStringLiteral("圆通速递（特种）") << QStringLiteral("yuantong");
    QTest::newRow("70") << QStringLiteral("韵达快递2014") << QStringLiteral("yunda");
    QTest::newRow("71") << QStringLiteral("圆通速递（代收货款）") << QStringLiteral("yuantong");
    QTest::newRow("72") << QStringLiteral("中通快递201402") << QStringLiteral("zhongtong");
    QTest::newRow("73") << QStringLiteral("申通快递201402") << QStringLiteral("shentong");
    QTest::newRow("74") << QStringLiteral("德邦快递2014") << QStringLiteral("debangwuliu");
    QTest::newRow("75") << QStringLiteral("能达速递201404") << QStringLiteral("ganzhongnengda");
    QTest::newRow("76") << QStringLiteral("中国邮政国内快递包裹") << QStringLiteral("youzhengguonei");
    QTest::newRow("77") << QStringLiteral("众楷物流") << QStringLiteral("无");
    QTest::newRow("78") << QStringLiteral("全一快递2014") << QStringLiteral("quanyikuaidi");
    QTest::newRow("79") << QStringLiteral("优速快递201307") << QStringLiteral("youshuwuliu");
    QTest::newRow("80") << QStringLiteral("中通快递（到付）2014") << QStringLiteral("zhongtong");
    QTest::newRow("81") << QStringLiteral("中通快递201408") << QStringLiteral("zhongtong");
    QTest::newRow("82") << QStringLiteral("增益速递") << QStringLiteral("无");
    QTest::newRow("83") << QStringLiteral("速尔快递2014") << QStringLiteral("suer");
    QTest::newRow("84") << QStringLiteral("跨越速运") << QStringLiteral("kuayue");
    QTest::newRow("85") << QStringLiteral("中国邮政国内小包") << QStringLiteral("youzhengguonei");
    QTest::newRow("86") << QStringLiteral("中国邮政约投挂号信") << QStringLiteral("youzhengguonei");
    QTest::newRow("87") << QStringLiteral("联昊通速递201408") << QStringLiteral("lianhaowuliu");
    QTest::newRow("88") << QStringLiteral("国通快递") << QStringLiteral("guotongkuaidi");
    QTest::newRow("89") << QStringLiteral("龙邦速递2014") << QStringLiteral("longbanwuliu");
    QTest::newRow("90") << QStringLiteral("红马（能达）速递") << QStringLiteral("sxhongmajia");
    QTest::newRow("91") << QStringLiteral("中铁物流（飞豹快运）") << QStringLiteral("feibaokuaidi");
    QTest::newRow("92") << QStringLiteral("全峰快递（限时快件肯定到）") << QStringLiteral("quanfengkuaidi");
    QTest::newRow("93") << QStringLiteral("增益速递2014") << QStringLiteral("无");
    QTest::newRow("94") << QStringLiteral("龙邦快递（项目专用）") << QStringLiteral("longbanwuliu");
    QTest::newRow("95") << QStringLiteral("安能物流2014") << QStringLiteral("无");
    QTest::newRow("96") << QStringLiteral("大达物流") << QStringLiteral("无");
    QTest::newRow("97") << QStringLiteral("速腾快递") << QStringLiteral("无");
    QTest::newRow("98") << QStringLiteral("韵达快运（到付）") << QStringLiteral("yunda");
    QTest::newRow("99") << QStringLiteral("德邦快递201504") << QStringLiteral("debangwuliu");
    QTest::newRow("100") << QStringLiteral("天天快递201503") << QStringLiteral("tiantian");
    QTest::newRow("101") << QStringLiteral("运通中港201503") << QStringLiteral("yuntongkuaidi");
    QTest::newRow("102") << QStringLiteral("中通快递201502") << QStringLiteral("zhongtong");
}

void TestTracking::courierTable()
{
    QFETCH(QString, templateName);
    QFETCH(QString, code);
    QCOMPARE(courierTrackingCode(templateName), code);
}

// Lookup is by exact name: a shorter name, a trailing blank or a null name all give a null
// QString.
void TestTracking::courierNotInTheTable()
{
    QCOMPARE(courierTrackingCode("顺丰速运201312"), QStringLiteral("shunfengen"));
    QCOMPARE(courierTrackingCode("顺丰"), QString());
    QCOMPARE(courierTrackingCode("顺丰速运 "), QString());
    QCOMPARE(courierTrackingCode(QString()), QString());
}

void TestTracking::requestText()
{
    // requestText appends a blank after the number, and a null company code leaves com empty. The
    // parsed URL keeps that trailing blank in nu, and loggable must drop the key.
    const TrackingSettings settings{"http://track.example/", kKey};
    QCOMPARE(settings.requestText("shunfengen", "SF123"),
             QStringLiteral("http://track.example/applyurl?key=0123456789abcdef&com=shunfengen&nu=SF123 "));
    QCOMPARE(settings.requestText(QString(), "9"),
             QStringLiteral("http://track.example/applyurl?key=0123456789abcdef&com=&nu=9 "));
    const QUrl url = settings.requestUrl("ems", "E1");
    QCOMPARE(url.host(), QStringLiteral("track.example"));
    QCOMPARE(QUrlQuery(url).queryItemValue("nu", QUrl::FullyDecoded), QStringLiteral("E1 "));
    QVERIFY(!TrackingSettings::loggable(url).contains(kKey));
}

// Each row gives a number as the user typed it and the expected percent-encoding of nu, trailing
// %20 included. A base path with or without a final slash must still end in /applyurl under it.
void TestTracking::requestUrlCarriesEveryValueWhole_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("encodedNumber");
    QTest::newRow("plain") << "http://track.example/"
                           << "SF123"
                           << "/applyurl"
                           << "SF123%20";
    QTest::newRow("blank, hash and ampersand") << "http://track.example/"
                                               << "D 1018#5&x=1"
                                               << "/applyurl"
                                               << "D%201018%235%26x%3D1%20";
    QTest::newRow("plus and percent") << "http://track.example/"
                                      << "A+B%20"
                                      << "/applyurl"
                                      << "A%2BB%2520%20";
    QTest::newRow("base without slash") << "http://track.example/svc"
                                        << "E1"
                                        << "/svc/applyurl"
                                        << "E1%20";
    QTest::newRow("base with slash") << "https://track.example:8443/svc/"
                                     << "E1"
                                     << "/svc/applyurl"
                                     << "E1%20";
    QTest::newRow("chinese") << "http://track.example/"
                             << "顺丰1"
                             << "/applyurl"
                             << "%E9%A1%BA%E4%B8%B01%20";
}

void TestTracking::requestUrlCarriesEveryValueWhole()
{
    QFETCH(QString, base);
    QFETCH(QString, number);
    QFETCH(QString, path);
    QFETCH(QString, encodedNumber);
    // A key containing & checks that the key is encoded as one value instead of splitting the
    // query.
    const QUrl url = TrackingSettings{base, "k&y"}.requestUrl("ems", number);
    QVERIFY(url.isValid());
    QCOMPARE(url.host(), QStringLiteral("track.example"));
    QCOMPARE(url.path(), path);
    QCOMPARE(url.fragment(), QString());
    const QUrlQuery query(url);
    // Fully decoded, nu must equal the number plus one blank, so no character of the number is
    // lost or altered on the way.
    QCOMPARE(query.queryItemValue("nu", QUrl::FullyDecoded), number + " ");
    QCOMPARE(query.queryItemValue("key", QUrl::FullyDecoded), QStringLiteral("k&y"));
    QCOMPARE(query.queryItemValue("com", QUrl::FullyDecoded), QStringLiteral("ems"));
    // Comparing the encoded query pins the item order key, com, nu and the escapes inside values.
    // For example, + becomes %2B, % becomes %25 and # becomes %23, so a # in a number never starts
    // a fragment.
    QCOMPARE(
        QString::fromLatin1(url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemovePath)),
        QStringLiteral("?key=k%26y&com=ems&nu=") + encodedNumber);
}

void TestTracking::errorPagesAreNotDelivered()
{
    QFETCH(int, engine);
    // Engine(engine) turns the fetched int back into the engine value that ScratchDatabase takes.
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch, 3);
    TrackingServer server;
    // setPageStatus gives a page a non-success HTTP status line. Both error pages must leave their
    // rows unsigned without stalling the batch, even when the body reads as delivered.
    server.setPage("gone", "<p>页面不存在</p>");
    server.setPageStatus("gone", "404 Not Found");
    server.setPage("broken", "<p>已签收</p>"); // an error page says nothing, whatever it holds
    server.setPageStatus("broken", "500 Internal Server Error");
    server.setPage("SF1", "<p>已签收</p><span class=\"fontorange\">2026-03-04 17:05:09</span>");
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "gone");
    grid.addRow(2, "EMS国内", "broken");
    grid.addRow(3, "EMS国内", "SF1");
    BatchTracking batch(grid, *db, {server.base(), kKey});
    // Short intervals keep the walk well inside the spy timeouts.
    batch.setIntervals(5, 1);
    // The spies are created before start so that no emission is missed.
    QSignalSpy stalled(&batch, &BatchTracking::stalled);
    QSignalSpy finished(&batch, &BatchTracking::finished);
    QVERIFY(batch.start());
    QVERIFY(finished.wait(10000));
    QCOMPARE(stalled.count(), 0);
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList WHERE Sign=?", {true}).toInt(), 1);
    // Grid cells use zero-based rows, so cell row 2 is the row with key 3, the only one signed.
    QCOMPARE(grid.cell(2, tracking_column::kSigned), QStringLiteral("已签收"));
    QCOMPARE(grid.cell(1, tracking_column::kSigned), QString());
}

void TestTracking::stallNamesTheRowAndResumeGoesOn()
{
    // While the service is down, the first request stalls the batch. The message names grid row 1
    // and its number, currentRow stays 0 and the batch stops running.
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch, 2);
    TrackingServer server;
    server.setPage("SF1", "<p>已签收</p>");
    server.setPage("SF2", "<p>已签收</p>");
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "SF1");
    grid.addRow(2, "EMS国内", "SF2");
    BatchTracking batch(grid, *db, {server.base(), kKey});
    batch.setIntervals(5, 1);
    QSignalSpy stalled(&batch, &BatchTracking::stalled);
    QSignalSpy finished(&batch, &BatchTracking::finished);
    server.setServiceDown(true);
    QVERIFY(batch.start());
    QVERIFY(stalled.wait(5000));
    QCOMPARE(batch.stallMessage(), QStringLiteral("第1行（快递单号SF1）：快递跟踪服务出错（HTTP 500）"));
    QCOMPARE(batch.currentRow(), 0);
    QVERIFY(!batch.isRunning());

    // The service is back: the walk goes on from the row where it stalled.
    server.setServiceDown(false);
    // resume starts again at the stalled row, so SF1's service request is sent once before the
    // stall and once after, and stallMessage is cleared once the walk finishes.
    QVERIFY(batch.resume());
    QVERIFY(finished.wait(10000));
    QCOMPARE(stalled.count(), 1);
    QCOMPARE(batch.stallMessage(), QString());
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList WHERE Sign=?", {true}).toInt(), 2);
    QCOMPARE(server.targets().filter("nu=SF1").size(), 2);
    QVERIFY(!batch.isRunning());
}

void TestTracking::stallMessages_data()
{
    QTest::addColumn<bool>("serviceReachable");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("message");
    // The reachable service returns plain text instead of a page address, which stalls with the
    // no-address message.
    QTest::newRow("no address") << true << "请稍后再试"
                                << "第1行（快递单号SF1）：快递跟踪服务没有给出跟踪网页的地址";
    // The unreachable row never reaches the server, so its address text does not matter and is
    // left empty.
    QTest::newRow("service unreachable") << false << ""
                                         << "第1行（快递单号SF1）：网络连接失败，请检查网络连接";
}

void TestTracking::stallMessages()
{
    QFETCH(bool, serviceReachable);
    QFETCH(QString, address);
    QFETCH(QString, message);
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch, 1);
    TrackingServer server;
    server.setAddress("SF1", address);
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "SF1");
    // Takes a free local port and closes it at once, giving a base URL that refuses connections
    // for the unreachable case.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QString closedBase = QStringLiteral("http://127.0.0.1:%1/svc/").arg(closed.serverPort());
    closed.close();
    BatchTracking batch(grid, *db, {serviceReachable ? server.base() : closedBase, kKey});
    batch.setIntervals(5, 1);
    QSignalSpy stalled(&batch, &BatchTracking::stalled);
    QVERIFY(batch.start());
    QVERIFY(stalled.wait(10000));
    QCOMPARE(batch.stallMessage(), message);
}

// read takes BaseUrl and Key from the Tracking section. An ini without that section gives empty
// settings and a missing-address problem, and a file scheme is reported as a problem of its own.
void TestTracking::settingsFromConnectIni()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("connect.ini");
    writeTestFile(ini, "[EMS]\nTitle=x\n");
    const TrackingSettings none = TrackingSettings::read(ini);
    QVERIFY(none.baseUrl.isEmpty() && none.key.isEmpty());
    QCOMPARE(none.problem(), QStringLiteral("未设置快递跟踪服务地址"));
    writeTestFile(ini, "[Tracking]\nBaseUrl=https://track.example/api/\nKey=0123456789abcdef\n");
    const TrackingSettings set = TrackingSettings::read(ini);
    QCOMPARE(set.baseUrl, QStringLiteral("https://track.example/api/"));
    QCOMPARE(set.key, kKey);
    QCOMPARE(set.problem(), QString());
    writeTestFile(ini, "[Tracking]\nBaseUrl=file:///etc/\n");
    QCOMPARE(TrackingSettings::read(ini).problem(), QStringLiteral("快递跟踪服务地址只能是http或https地址"));
}

// The time is read after a fontorange class marker. It stays invalid when the page is not
// delivered, when the marker is missing or at the very end, or when an impossible date follows it.
void TestTracking::pageEvaluation_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("delivered");
    QTest::addColumn<QDateTime>("time");
    const QDateTime stamp(QDate(2026, 3, 4), QTime(17, 5, 9));
    QTest::newRow("signed with time")
        << "<p>已签收</p><td class=\"fontorange\">2026-03-04 17:05:09</td>" << true << stamp;
    // This wording also counts as delivered, and the time is read even with text after it inside
    // the element.
    QTest::newRow("picture marker") << "<p>已被 图片 签收</p><b class='fontorange'>2026-03-04 17:05:09 张</b>"
                                    << true << stamp;
    QTest::newRow("in transit") << "<td class=\"fontorange\">2026-03-04 17:05:09</td>运输中" << false
                                << QDateTime();
    QTest::newRow("broken time") << "已签收<td class=\"fontorange\">2026-13-45 99:99:99</td>" << true
                                 << QDateTime();
    QTest::newRow("no marker") << "<html>已签收</html>" << true << QDateTime();
    QTest::newRow("marker at the end") << "已签收 fontorange\">" << true << QDateTime();
}

void TestTracking::pageEvaluation()
{
    QFETCH(QString, html);
    QFETCH(bool, delivered);
    QFETCH(QDateTime, time);
    const TrackingVerdict verdict = evaluateTrackingPage(html);
    QCOMPARE(verdict.delivered, delivered);
    QCOMPARE(verdict.signTime, time);
}

// Five rows cover the main outcomes. They are: a known company delivered with a time, a row
// already signed in the grid, an unknown template sent with an empty com, a delivered page with a
// broken time, and another wording with a time.
void TestTracking::batchSignsOffDeliveredWaybills()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch, 5);
    TrackingServer server;
    server.setPage("SF1", "<p>快件已签收</p><span class=\"fontorange\">2026-03-04 17:05:09</span>");
    server.setPage("SF2", "<p>运输中</p>");
    server.setPage("SF3", "<p>已签收</p><span class=\"fontorange\">2026-13-45 99:99:99</span>");
    server.setPage("SF4", "<p>已被 图片 签收</p><span class=\"fontorange\">2025-12-31 08:00:00</span>");
    FakeGrid grid;
    grid.addRow(1, "顺丰速运201312", "SF1");
    grid.addRow(2, "EMS国内", "SF0", true);
    grid.addRow(3, "无名快递", "SF2");
    grid.addRow(4, "EMS国内", "SF3");
    grid.addRow(5, "中通快递201502", "SF4");

    BatchTracking batch(grid, *db, {server.base(), kKey});
    batch.setIntervals(5, 1);
    QSignalSpy finished(&batch, &BatchTracking::finished);
    QSignalSpy stalled(&batch, &BatchTracking::stalled);
    QSignalSpy progress(&batch, &BatchTracking::progress);
    // Five seconds back, so the current-time sign-off of row 4 can be bounded from below.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    QVERIFY(batch.start());
    QVERIFY(finished.wait(10000));
    QCOMPARE(stalled.count(), 0);
    // The last progress signal reports 5 of 5, which includes the row skipped as already signed.
    QCOMPARE(progress.last().at(0).toInt(), 5);
    QCOMPARE(progress.last().at(1).toInt(), 5);

    // Each of the four requested rows costs two requests, the service call and then its page,
    // which makes 8 targets. Even indices are service calls, and the row skipped as already signed
    // sends none.
    QCOMPARE(server.targets().size(), 8);
    QCOMPARE(server.targets().at(0),
             QStringLiteral("/svc/applyurl?key=0123456789abcdef&com=shunfengen&nu=SF1%20"));
    QCOMPARE(server.targets().at(1), QStringLiteral("/page/SF1"));
    QCOMPARE(server.targets().at(2), QStringLiteral("/svc/applyurl?key=0123456789abcdef&com=&nu=SF2%20"));
    QCOMPARE(server.targets().at(4), QStringLiteral("/svc/applyurl?key=0123456789abcdef&com=ems&nu=SF3%20"));
    QCOMPARE(server.targets().at(6),
             QStringLiteral("/svc/applyurl?key=0123456789abcdef&com=zhongtong&nu=SF4%20"));

    // Reads the sign time only for a signed row, so an unsigned row yields an invalid QDateTime.
    const auto signTime = [&](int key) {
        return db->scalar("SELECT SignTime FROM ExpressList WHERE PaLi=? AND Sign=?", {key, true})
            .toDateTime();
    };
    QCOMPARE(signTime(1), QDateTime(QDate(2026, 3, 4), QTime(17, 5, 9)));
    QCOMPARE(grid.cell(0, tracking_column::kSignTime), QStringLiteral("2026-03-04 17:05:09"));
    QCOMPARE(grid.cell(0, tracking_column::kSigned), QStringLiteral("已签收"));
    QVERIFY(!signTime(2).isValid()); // already signed in the grid: passed over
    // The in-transit page leaves the row unsigned in both the database and the grid.
    QVERIFY(!signTime(3).isValid());
    QCOMPARE(grid.cell(2, tracking_column::kSigned), QString());
    // The broken time signs off at the current time.
    QVERIFY(signTime(4) >= before && signTime(4) <= QDateTime::currentDateTime().addSecs(5));
    // The grid shows the same time the database got, formatted to the second.
    QCOMPARE(grid.cell(3, tracking_column::kSignTime), signTime(4).toString("yyyy-MM-dd hh:mm:ss"));
    QCOMPARE(signTime(5), QDateTime(QDate(2025, 12, 31), QTime(8, 0)));
}

// Rows already signed in the grid are passed over with no request at all, and the walk still
// finishes on its own.
void TestTracking::signedRowsAreNeverRequested()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch, 3);
    TrackingServer server;
    FakeGrid grid;
    for (int key = 1; key <= 3; ++key)
        grid.addRow(key, "EMS国内", QStringLiteral("E%1").arg(key), true);
    BatchTracking batch(grid, *db, {server.base(), kKey});
    batch.setIntervals(5, 1);
    QSignalSpy finished(&batch, &BatchTracking::finished);
    QVERIFY(batch.start());
    QVERIFY(finished.wait(5000));
    QVERIFY(server.targets().isEmpty());
    QVERIFY(!batch.isRunning());
}

// The request for the number down stalls the batch at grid row 1, before row 2 is requested.
void TestTracking::failedRequestStallsTheBatch()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch, 3);
    TrackingServer server;
    server.setPage("SF1", "已签收");
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "down");
    grid.addRow(2, "EMS国内", "SF1");
    BatchTracking batch(grid, *db, {server.base(), kKey});
    batch.setIntervals(5, 1);
    QSignalSpy stalled(&batch, &BatchTracking::stalled);
    QSignalSpy finished(&batch, &BatchTracking::finished);
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectMessage);
    QVERIFY(batch.start());
    // The handler is restored before any QVERIFY can return early, so a failed wait never leaves
    // collectMessage installed for later tests.
    const bool stalledInTime = stalled.wait(5000);
    qInstallMessageHandler(previous);
    QVERIFY(stalledInTime);
    QCOMPARE(finished.count(), 0);
    QCOMPARE(batch.currentRow(), 0);
    QVERIFY(!batch.isRunning());
    // After a short wait there is still one target, so nothing is sent once the batch has stalled.
    QTest::qWait(50);
    QCOMPARE(server.targets().size(), 1);
    // The stall must log something, and no logged line may contain the key.
    QVERIFY(!messages.isEmpty());
    for (const QString& message : std::as_const(messages))
        QVERIFY2(!message.contains(kKey), qPrintable(message));
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList WHERE Sign=?", {true}).toInt(), 0);
}

void TestTracking::noAddressSendsNothing()
{
    QTemporaryDir dir;
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch, 1);
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "E1");
    // With a null base URL, start returns false and the batch never runs, emitting no progress.
    BatchTracking batch(grid, *db, {QString(), kKey});
    QSignalSpy progress(&batch, &BatchTracking::progress);
    QVERIFY(!batch.start());
    QVERIFY(!batch.isRunning());
    QCOMPARE(progress.count(), 0);
}

void TestTracking::stopEndsTheWalk()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch, 3);
    TrackingServer server;
    server.setPage("A", "运输中");
    FakeGrid grid;
    for (int key = 1; key <= 3; ++key)
        grid.addRow(key, "EMS国内", "A");
    BatchTracking batch(grid, *db, {server.base(), kKey});
    // A minute-long request interval holds the batch after row 1's two requests, waiting before
    // row 2.
    batch.setIntervals(60000, 1);
    QSignalSpy progress(&batch, &BatchTracking::progress);
    QVERIFY(batch.start());
    QTRY_COMPARE(server.targets().size(), 2);
    QTRY_COMPARE(batch.currentRow(), 1); // page read, waiting the request interval
    // stop during that wait must end the walk, so the short wait below sees no third request.
    batch.stop();
    QTest::qWait(50);
    QCOMPARE(server.targets().size(), 2);
    QVERIFY(!batch.isRunning());
}

// A null html makes ScriptedPageReader emit pageFailed, which stalls the batch at the first row.
void TestTracking::pagesGoThroughTheReader_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("stalls");
    QTest::newRow("delivered") << "<p>已签收</p><span class=\"fontorange\">2026-03-05 08:09:10</span>"
                               << false;
    QTest::newRow("in transit") << "<p>运输中</p>" << false;
    QTest::newRow("read failed") << QString() << true;
}

void TestTracking::pagesGoThroughTheReader()
{
    QFETCH(QString, html);
    QFETCH(bool, stalls);
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch, 2);
    TrackingServer server;
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "SF1");
    grid.addRow(2, "EMS国内", "SF2");
    ScriptedPageReader reader;
    reader.html = html;
    // Given a reader, BatchTracking hands each page address to it instead of fetching the page
    // from the server.
    BatchTracking batch(grid, *db, {server.base(), kKey}, &reader);
    batch.setIntervals(5, 1);
    QSignalSpy stalled(&batch, &BatchTracking::stalled);
    QSignalSpy finished(&batch, &BatchTracking::finished);
    QVERIFY(batch.start());
    // Waits on whichever signal the row expects; the counts below check that the other signal
    // never fired.
    QVERIFY((stalls ? stalled : finished).wait(5000));
    QCOMPARE(stalled.count(), int(stalls));
    QCOMPARE(finished.count(), int(!stalls));
    QVERIFY(!batch.isRunning());

    // The tracking request still goes over HTTP; the page is the reader's.
    const QString page = QStringLiteral("http://127.0.0.1:%1/page/").arg(QUrl(server.base()).port());
    // After a stall only SF1's page was asked for; otherwise both pages were asked for once each,
    // in row order.
    QCOMPARE(reader.addresses, stalls ? QList<QUrl>{QUrl(page + "SF1")}
                                      : (QList<QUrl>{QUrl(page + "SF1"), QUrl(page + "SF2")}));
    QCOMPARE(server.targets().filter("/page/").size(), 0);
    // The server saw one service request per page read and no page fetch.
    QCOMPARE(server.targets().size(), reader.addresses.size());
    const bool delivered = evaluateTrackingPage(html).delivered;
    // The same answer serves both rows, so both are signed or neither is.
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList WHERE Sign=?", {true}).toInt(), delivered ? 2 : 0);
    QCOMPARE(grid.cell(0, tracking_column::kSignTime),
             delivered ? QStringLiteral("2026-03-05 08:09:10") : QString());
}

void TestTracking::stopCancelsThePageRead()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch, 1);
    TrackingServer server;
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "SF1");
    ScriptedPageReader reader;
    // A silent reader never answers, so the batch is still inside the page read when stop is
    // called.
    reader.silent = true;
    BatchTracking batch(grid, *db, {server.base(), kKey}, &reader);
    batch.setIntervals(5, 1);
    QVERIFY(batch.start());
    // QTRY_COMPARE spins the event loop until the service answer has led the batch to ask the
    // reader for the page.
    QTRY_COMPARE(reader.addresses.size(), 1);
    QCOMPARE(reader.cancels, 0);
    batch.stop();
    // stop must cancel the pending read before it returns, exactly once.
    QCOMPARE(reader.cancels, 1);
    QVERIFY(!batch.isRunning());
    // An answer after the stop is not taken.
    emit reader.pageRead("<p>已签收</p>");
    QCOMPARE(db->scalar("SELECT COUNT(*) FROM ExpressList WHERE Sign=?", {true}).toInt(), 0);
    QCOMPARE(grid.cell(0, tracking_column::kSigned), QString());
}

QTEST_GUILESS_MAIN(TestTracking)
#include "tst_tracking.moc"
