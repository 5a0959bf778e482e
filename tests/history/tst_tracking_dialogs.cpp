/*
 * Tests the single and batch tracking dialogs and the web page reader against a local
 * TrackingServer fake, once per engine row. init seeds four unsigned ExpressList rows and gives
 * the server its pages. Each dialog test builds a FakeGrid, opens a dialog aimed at the server's
 * base and kKey, and then checks the widget names, the panel messages, the progress bar, the
 * requests the server logged and the Sign and SignTime values written to the database. The reader
 * tests drive WebPageReader directly on a bare QWebEngineView and watch its pageRead and
 * pageFailed signals.
 */
#include "../admin/admin_fixture.h"
#include "engine_rows.h"
#include "history/tracking_fetcher.h"
#include "history/tracking_page.h"
#include "history/ui/batch_tracking_dialog.h"
#include "history/ui/tracking_dialog.h"
#include "history/ui/web_page_reader.h"
#include "modal_driver.h"
#include "tracking_fakes.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

const QString kKey = QStringLiteral("0123456789abcdef");

// A page with the frame the dialog hides and the paging function the service's pages have.
const QString kDeliveredPage = QStringLiteral(
    "<html><head><title>SF1</title><script>function fenye(n){document.title='第'+n+'页';}</script></head>"
    "<body><div id=\"iframe880117_0\">广告</div><p>快件已签收</p>"
    "<span class=\"fontorange\">2026-03-04 17:05:09</span></body></html>");

// A page that writes its delivery state and time with script: the HTML as sent holds neither
// "已签收" nor the time's marker, only the document the browser builds from it does.
const QString kScriptedPage = QStringLiteral(
    "<html><head><title>SF5</title></head><body><script>"
    "var done=String.fromCharCode(0x5df2,0x7b7e,0x6536);"
    "var day=['2026','03','05'].join('-');"
    "document.body.innerHTML='<p>'+done+'</p><span class=\"font'+'orange\">'+day+' 08:09:10</span>';"
    "</script></body></html>");

// A port nobody listens on (it was free a moment ago).
quint16 closedPort()
{
    QTcpServer server;
    // With no port given, the OS picks a free port. The server closes when it goes out of scope on
    // return, so nothing listens on the returned port afterwards.
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Finds a widget by object name. A missing name is logged, and null is returned.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

QString evaluate(QWebEngineView* view, const QString& script)
{
    QString result = QStringLiteral("<none>");
    view->page()->runJavaScript(script, [&](const QVariant& value) { result = value.toString(); });
    QDeadlineTimer deadline(10000);
    while (result == QStringLiteral("<none>") && !deadline.hasExpired())
        QTest::qWait(20);
    return result;
}

} // namespace

class TestTrackingDialogs : public QObject
{
    Q_OBJECT

private slots:
    // The global data rows from addEngineRows make every test run once per engine; init picks the
    // row up with QFETCH_GLOBAL.
    void initTestCase_data() { addEngineRows(); }
    void init();
    void cleanup();

    void singleShowsThePageAndSignsOff();
    void singleShowsTheNetworkFailure();
    void noAddressSendsNothing();
    void singleSaysWhenTheServiceGivesNoAddress();
    void batchSignsOffAndCloses();
    void batchStallsAndStops();
    void batchStallsOnAPageThatDoesNotLoad_data();
    void batchStallsOnAPageThatDoesNotLoad();
    void readerStopsThePreviousLoad();
    void readerWaitsForThePageToSettle_data();
    void readerWaitsForThePageToSettle();
    void readerReadsErrorPagesAsEmpty();
    void batchPanelNamesTheRowAndGoesOn();
    void readerRefusesOtherAddresses_data();
    void readerRefusesOtherAddresses();

private:
    const Database& main() { return m_context->data()->main(); }
    // Looks the row up by its PaLi key, which init set equal to the row's FLCode.
    bool isSigned(int key)
    {
        return main().scalar("SELECT Sign FROM ExpressList WHERE PaLi=?", {key}).toBool();
    }
    // The Sign filter means only a signed row can yield a time.
    QDateTime signTime(int key)
    {
        return main()
            .scalar("SELECT SignTime FROM ExpressList WHERE PaLi=? AND Sign=?", {key, true})
            .toDateTime();
    }

    // Owned here and released in cleanup in the reverse order of creation.
    std::unique_ptr<AdminHome> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<TrackingServer> m_server;
};

void TestTrackingDialogs::init()
{
    QFETCH_GLOBAL(int, engine);
    m_home = std::make_unique<AdminHome>(Engine(engine));
    m_context = m_home->context();
    // Keys 1 to 4 match the first argument the tests give FakeGrid::addRow. All start unsigned, so
    // any signed row was signed by the dialog.
    for (int key = 1; key <= 4; ++key)
        main().exec("INSERT INTO ExpressList(FLCode,PaLi,Sign) VALUES(?,?,?)", {key, key, false});
    m_server = std::make_unique<TrackingServer>();
    // SF1 is delivered and carries a time, SF2 is still in transit, and SF5 only shows delivery
    // once its script runs.
    m_server->setPage("SF1", kDeliveredPage);
    m_server->setPage("SF2", "<html><body>运输中</body></html>");
    m_server->setPage("SF5", kScriptedPage);
}

void TestTrackingDialogs::cleanup()
{
    m_server.reset();
    m_context.reset();
    m_home.reset();
}

void TestTrackingDialogs::singleShowsThePageAndSignsOff()
{
    FakeGrid grid;
    // The true flag marks this row as already signed. The current row is index 1, which is key 2
    // with number SF1; that is the row the dialog tracks and signs.
    grid.addRow(1, "顺丰速运", "SF0", true);
    grid.addRow(2, "顺丰速运201312", "SF1");
    grid.setCurrentRow(1);
    TrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    // A zero start delay makes the address request go out as soon as the dialog shows.
    dialog.setStartDelay(0);
    dialog.show();
    QCOMPARE(dialog.objectName(), QStringLiteral("Fkdgz"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("快递跟踪"));
    QCOMPARE(child<QPushButton>(&dialog, "UP")->text(), QStringLiteral("上一页"));
    QCOMPARE(child<QPushButton>(&dialog, "DOWN")->text(), QStringLiteral("下一页"));
    QCOMPARE(child<QPushButton>(&dialog, "QS")->text(), QStringLiteral("确认签收"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog.browser()->title(), QStringLiteral("SF1"), 15000);
    // The first request goes to the address service. It carries the key, the com code the dialog
    // chose for this courier, and the number followed by an encoded space.
    QCOMPARE(m_server->targets().value(0),
             QStringLiteral("/svc/applyurl?key=0123456789abcdef&com=shunfengen&nu=SF1%20"));
    QVERIFY(!child<QLabel>(&dialog, "Panel1")->isVisible());
    // The dialog hides the page's frame. This is read back through the computed style because the
    // page's own markup leaves the frame shown.
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(dialog.browser(), "getComputedStyle(document.getElementById('iframe880117_0')).display"),
        QStringLiteral("none"), 10000);

    // DOWN and UP call the page's fenye function, which writes the page number into the title.
    // DOWN gives page 2 and UP gives page 1.
    QTest::mouseClick(child<QPushButton>(&dialog, "DOWN"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.browser()->title(), QStringLiteral("第2页"), 10000);
    QTest::mouseClick(child<QPushButton>(&dialog, "UP"), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialog.browser()->title(), QStringLiteral("第1页"), 10000);

    // The single dialog stamps the sign time from the clock, so the shown time must fall within
    // five seconds of the click on either side.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    QTest::mouseClick(child<QPushButton>(&dialog, "QS"), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QVERIFY(isSigned(2));
    // Only the current row is signed; key 1 keeps its original state.
    QVERIFY(!isSigned(1));
    QCOMPARE(grid.cell(1, tracking_column::kSigned), QStringLiteral("已签收"));
    const QDateTime shown =
        QDateTime::fromString(grid.cell(1, tracking_column::kSignTime), "yyyy-MM-dd hh:mm:ss");
    QVERIFY(shown >= before && shown <= QDateTime::currentDateTime().addSecs(5));
}

void TestTrackingDialogs::singleShowsTheNetworkFailure()
{
    FakeGrid grid;
    // The number "down" makes the address request fail at the network level, so the panel reports
    // a connection failure and nothing is signed.
    grid.addRow(1, "EMS国内", "down");
    TrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    dialog.setStartDelay(0);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(&dialog, "Panel1")->isVisible(), 10000);
    QCOMPARE(child<QLabel>(&dialog, "Panel1")->text(), QStringLiteral("网络连接失败，请检查网络连接"));
    QVERIFY(!isSigned(1));
}

void TestTrackingDialogs::singleSaysWhenTheServiceGivesNoAddress()
{
    // The service answers SF9 with text that is not an address, so the dialog reports that no
    // tracking page address was given.
    m_server->setAddress("SF9", "请稍后再试");
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "SF9");
    TrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    dialog.setStartDelay(0);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(&dialog, "Panel1")->isVisible(), 10000);
    QCOMPARE(child<QLabel>(&dialog, "Panel1")->text(), QStringLiteral("快递跟踪服务没有给出跟踪网页的地址"));
}

void TestTrackingDialogs::noAddressSendsNothing()
{
    FakeGrid grid;
    grid.addRow(1, "EMS国内", "SF1");
    ModalDriver driver;
    // Each run, given no service settings, shows one tip and returns. The driver answers both
    // tips, and the server must log no request.
    driver.confirmTip().confirmTip();
    TrackingDialog::run(*m_context, grid, nullptr);
    BatchTrackingDialog::run(*m_context, grid, nullptr);
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), (QStringList{"未设置快递跟踪服务地址", "未设置快递跟踪服务地址"}));
    QCOMPARE(driver.windows().size(), 2);
    QVERIFY(m_server->targets().isEmpty());
}

void TestTrackingDialogs::batchSignsOffAndCloses()
{
    FakeGrid grid;
    grid.addRow(1, "顺丰速运", "SF1");
    // Row index 1 is already signed, so the walk loads no page for it. That is why only three
    // loads are counted below, although the progress bar reaches 4.
    grid.addRow(2, "顺丰速运", "SF0", true);
    grid.addRow(3, "顺丰速运", "SF2");
    grid.addRow(4, "顺丰速运", "SF5");
    BatchTrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    // Short intervals keep the walk's timers from slowing the test.
    dialog.walk()->setIntervals(5, 1);
    QCOMPARE(dialog.objectName(), QStringLiteral("Fplgz"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("批量跟踪"));
    auto* browser = child<QWebEngineView>(&dialog, "WebBrowser1");
    QVERIFY(browser);
    QCOMPARE(browser->parentWidget(), &dialog);
    QSignalSpy loads(browser, &QWebEngineView::loadFinished);
    dialog.show();
    // The browser belongs to the dialog but stays hidden; the pages load out of sight.
    QVERIFY(!browser->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(child<QProgressBar>(&dialog, "ProgressBar1")->value(), 4);
    QCOMPARE(loads.count(), 3);
    QVERIFY(isSigned(1));
    QVERIFY(!isSigned(3));
    // In the batch walk the sign time comes from the page's time marker, not from the clock.
    QCOMPARE(grid.cell(0, tracking_column::kSignTime), QStringLiteral("2026-03-04 17:05:09"));
    QCOMPARE(signTime(1), QDateTime(QDate(2026, 3, 4), QTime(17, 5, 9)));

    // Seen only as the browser builds it.
    QVERIFY(!evaluateTrackingPage(kScriptedPage).delivered);
    // The scripted row counts as delivered because the reader hands over the document the browser
    // built.
    QCOMPARE(grid.cell(3, tracking_column::kSigned), QStringLiteral("已签收"));
    QCOMPARE(grid.cell(3, tracking_column::kSignTime), QStringLiteral("2026-03-05 08:09:10"));
    QCOMPARE(signTime(4), QDateTime(QDate(2026, 3, 5), QTime(8, 9, 10)));
    // Three rows are tracked, and each makes one address request and one page request, so there
    // are 6 requests, and the sixth is SF5's page.
    QCOMPARE(m_server->targets().size(), 6);
    QCOMPARE(m_server->targets().at(5), QStringLiteral("/page/SF5"));
}

void TestTrackingDialogs::batchStallsAndStops()
{
    FakeGrid grid;
    grid.addRow(1, "顺丰速运", "SF2");
    // The number "down" fails, so the walk stalls at index 1. The dialog stays open, and row 3 is
    // never reached.
    grid.addRow(2, "顺丰速运", "down");
    grid.addRow(3, "顺丰速运", "SF1");
    BatchTrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    dialog.walk()->setIntervals(5, 1);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(&dialog, "Panel1")->isVisible(), 10000);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.walk()->isRunning());
    QCOMPARE(dialog.walk()->currentRow(), 1);
    QVERIFY(!isSigned(3));

    // "停止" on a running walk: nothing more is asked.
    BatchTrackingDialog second(*m_context, grid, {m_server->base(), kKey});
    // A 60 s interval keeps the walk waiting before row index 1, so the stop lands before anything
    // is asked for that row.
    second.walk()->setIntervals(60000, 1);
    second.show();
    const int asked = int(m_server->targets().size());
    QTRY_COMPARE_WITH_TIMEOUT(second.walk()->currentRow(), 1, 10000);
    QTest::mouseClick(child<QPushButton>(&second, "TZ"), Qt::LeftButton);
    QVERIFY(!second.walk()->isRunning());
    QVERIFY(second.isVisible());
    // The two extra requests are row 0's address and page; none follow the stop.
    QCOMPARE(m_server->targets().size(), asked + 2);
}

void TestTrackingDialogs::batchStallsOnAPageThatDoesNotLoad_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("timeoutMs");
    // A refused connection ends the load at once: the time-out is far out of reach.
    QTest::newRow("closed port") << "closed" << 600000;
    // The held page never answers, so only the 300 ms time-out can end the load.
    QTest::newRow("no answer") << "held" << 300;
}

void TestTrackingDialogs::batchStallsOnAPageThatDoesNotLoad()
{
    QFETCH(QString, number);
    QFETCH(int, timeoutMs);
    // The address service points this number at a port where nothing listens.
    m_server->setAddress("closed", QStringLiteral("http://127.0.0.1:%1/page/SF1").arg(closedPort()));
    m_server->holdPage("held");
    FakeGrid grid;
    grid.addRow(1, "顺丰速运", "SF2");
    grid.addRow(2, "顺丰速运", number);
    grid.addRow(3, "顺丰速运", "SF1");
    BatchTrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    // The reader starts with the fetcher's time-out, which the test then shortens.
    QCOMPARE(dialog.pageReader()->timeout(), TrackingFetcher::kTimeoutMs);
    dialog.pageReader()->setTimeout(timeoutMs);
    dialog.walk()->setIntervals(5, 1);
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(&dialog, "Panel1")->isVisible(), 15000);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.walk()->isRunning());
    QCOMPARE(dialog.walk()->currentRow(), 1);
    // Only the first row finished before the stall.
    QCOMPARE(child<QProgressBar>(&dialog, "ProgressBar1")->value(), 1);
    QVERIFY(!isSigned(3));
    // No request for SF1 shows that the walk does not go past the stalled row.
    QCOMPARE(m_server->targets().filter("nu=SF1").size(), 0);
}

void TestTrackingDialogs::readerStopsThePreviousLoad()
{
    m_server->holdPage("held");
    QWebEngineView view;
    WebPageReader reader(&view);
    QSignalSpy read(&reader, &TrackingPageReader::pageRead);
    QSignalSpy failed(&reader, &TrackingPageReader::pageFailed);
    const QString page = QStringLiteral("http://127.0.0.1:%1/page/").arg(QUrl(m_server->base()).port());
    reader.read(QUrl(page + "held"));
    // Waiting until the server has seen the held request makes sure the first load is in flight
    // before the second read replaces it.
    QTRY_VERIFY_WITH_TIMEOUT(m_server->targets().contains("/page/held"), 15000);
    reader.read(QUrl(page + "SF1"));
    QVERIFY(read.wait(15000));
    // The replaced load reports nothing: there is one pageRead, it holds SF1's content, and there
    // are no failures.
    QCOMPARE(read.count(), 1);
    QVERIFY(read.at(0).at(0).toString().contains("快件已签收"));
    QCOMPARE(failed.count(), 0);

    // Cancelled: the load is stopped and its end is not reported.
    QSignalSpy loads(&view, &QWebEngineView::loadFinished);
    reader.read(QUrl(page + "held"));
    // The second held request is the one cancel must stop.
    QTRY_COMPARE_WITH_TIMEOUT(m_server->targets().filter("/page/held").size(), 2, 15000);
    reader.cancel();
    QVERIFY(loads.wait(15000));
    // The view ends the stopped load as failed, yet the reader passes on neither a read nor a
    // failure.
    QCOMPARE(loads.last().at(0).toBool(), false);
    QCOMPARE(read.count(), 1);
    QCOMPARE(failed.count(), 0);
}

void TestTrackingDialogs::readerWaitsForThePageToSettle_data()
{
    QTest::addColumn<QString>("html");
    // Each row changes the delivery text after the load finishes, either on a timer or through a
    // fetch, so the reader has to wait for the page to settle before it reads.
    QTest::newRow("written 300 ms after the load")
        << "<p id=\"state\">运输中</p><script>setTimeout(function() {"
           "document.getElementById('state').textContent = '快件已签收'; }, 300);</script>";
    QTest::newRow("written 800 ms after the load")
        << "<p id=\"state\">运输中</p><script>setTimeout(function() {"
           "document.getElementById('state').textContent = '快件已签收'; }, 800);</script>";
    QTest::newRow("fetched by the page's script")
        << "<p id=\"state\">查询中</p><script>fetch('/page/SF1').then(function(r) { return r.text(); })"
           ".then(function(t) { document.getElementById('state').innerHTML = t; });</script>";
}

void TestTrackingDialogs::readerWaitsForThePageToSettle()
{
    QFETCH(QString, html);
    m_server->setPage("late", html);
    QWebEngineView view;
    WebPageReader reader(&view);
    QSignalSpy read(&reader, &TrackingPageReader::pageRead);
    const QString page = QStringLiteral("http://127.0.0.1:%1/page/").arg(QUrl(m_server->base()).port());
    reader.read(QUrl(page + "late"));
    QVERIFY(read.wait(15000));
    QVERIFY2(read.at(0).at(0).toString().contains("快件已签收"), qPrintable(read.at(0).at(0).toString()));
}

void TestTrackingDialogs::readerReadsErrorPagesAsEmpty()
{
    // One error page has a body and the other has none. Both must come through pageRead, not
    // pageFailed, and neither may count as delivered.
    m_server->setPage("gone", "<p>页面不存在</p>");
    m_server->setPageStatus("gone", "404 Not Found");
    m_server->setPageStatus("empty", "500 Internal Server Error");
    QWebEngineView view;
    WebPageReader reader(&view);
    QSignalSpy read(&reader, &TrackingPageReader::pageRead);
    QSignalSpy failed(&reader, &TrackingPageReader::pageFailed);
    const QString page = QStringLiteral("http://127.0.0.1:%1/page/").arg(QUrl(m_server->base()).port());
    for (const char* number : {"gone", "empty"}) {
        reader.read(QUrl(page + number));
        // Waiting after each read lets it finish before the next one starts.
        QVERIFY(read.wait(15000));
    }
    QCOMPARE(read.count(), 2);
    QCOMPARE(failed.count(), 0);
    for (const auto& arguments : std::as_const(read))
        QVERIFY(!evaluateTrackingPage(arguments.at(0).toString()).delivered);
}

void TestTrackingDialogs::batchPanelNamesTheRowAndGoesOn()
{
    FakeGrid grid;
    grid.addRow(1, "顺丰速运", "SF2");
    grid.addRow(2, "顺丰速运", "SF1");
    // With the service down, the address request gets HTTP 500, and the panel names row 1, counted
    // from one, and its number.
    m_server->setServiceDown(true);
    BatchTrackingDialog dialog(*m_context, grid, {m_server->base(), kKey});
    dialog.walk()->setIntervals(5, 1);
    dialog.show();
    auto* panel = child<QLabel>(&dialog, "Panel1");
    auto* resume = child<QPushButton>(&dialog, "JX");
    // JX stays disabled until the walk stalls.
    QVERIFY(!resume->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(panel->isVisible(), 10000);
    QCOMPARE(panel->text(), QStringLiteral("第1行（快递单号SF2）：快递跟踪服务出错（HTTP 500）"));
    QVERIFY(resume->isEnabled());

    m_server->setServiceDown(false);
    // Resuming hides the panel and retries the same row, now that the service is back. The walk
    // then finishes and signs key 2.
    QTest::mouseClick(resume, Qt::LeftButton);
    QVERIFY(!panel->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 20000);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(isSigned(2));

    // "停止" says where the walk stands; "继续" goes on from there.
    BatchTrackingDialog second(*m_context, grid, {m_server->base(), kKey});
    second.walk()->setIntervals(60000, 1);
    second.show();
    QTRY_COMPARE_WITH_TIMEOUT(second.walk()->currentRow(), 1, 10000);
    QTest::mouseClick(child<QPushButton>(&second, "TZ"), Qt::LeftButton);
    auto* secondPanel = child<QLabel>(&second, "Panel1");
    QVERIFY(secondPanel->isVisible());
    // The stop at index 1 is shown as row 2, since the panel counts rows from one.
    QCOMPARE(secondPanel->text(), QStringLiteral("已停止在第2行（快递单号SF1），按“继续”从这一行接着跟踪"));
    QTest::mouseClick(child<QPushButton>(&second, "JX"), Qt::LeftButton);
    QVERIFY(second.walk()->isRunning());
    // JX restarts the walk at the row where it stopped.
    QCOMPARE(second.walk()->currentRow(), 1);
}

void TestTrackingDialogs::readerRefusesOtherAddresses_data()
{
    QTest::addColumn<QString>("address");
    // A file address, a data address and an http address without a host must all be turned away.
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("data") << "data:text/html,<p>已签收</p>";
    QTest::newRow("no host") << "http:/page/SF1";
}

void TestTrackingDialogs::readerRefusesOtherAddresses()
{
    QFETCH(QString, address);
    QWebEngineView view;
    WebPageReader reader(&view);
    QSignalSpy started(&view, &QWebEngineView::loadStarted);
    QSignalSpy read(&reader, &TrackingPageReader::pageRead);
    QSignalSpy failed(&reader, &TrackingPageReader::pageFailed);
    reader.read(QUrl(address));
    // The refusal is reported at once through a single pageFailed. No load starts, and the view
    // never gets an address.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(read.count(), 0);
    QCOMPARE(started.count(), 0);
    QVERIFY(view.url().isEmpty());
}

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestTrackingDialogs)
#include "tst_tracking_dialogs.moc"
