/*
 * Drives MainWindow end to end inside a temporary application home with an administrator context.
 * init builds a fresh frame for each test, registers openers for three menu names that open
 * SampleWindow children, shows the frame and waits until its navigation window exists. cleanup
 * then destroys the frame before the context, and the context before the directory. The tests
 * cover the menu, tab keys and their link to MDI activation, the navigation list, the exit and
 * close sequences with their log row, the backup check and stored layouts, login rights, Enter
 * moving focus, arranging windows and restoring a minimised one. ModalDriver answers the
 * confirmation tip that the exit sequence raises.
 */
#include "administrator_context.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/child_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/navigation_list.h"
#include "shell/ui/navigation_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QSet>
#include <QTabBar>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

namespace {

// A working window as the later windows will be: a child of the frame with its own class.
class SampleWindow : public ChildWindow
{
public:
    SampleWindow(const QString& windowClass, const QString& caption, AppContext& context, MainWindow* frame)
        : ChildWindow(windowClass, caption, context, frame)
    {
        // Two named line edits, the second placed 30 pixels lower, give Enter a clear next field;
        // enterMovesToTheNextField relies on this setup.
        auto* first = new QLineEdit(this);
        first->setObjectName("First");
        auto* second = new QLineEdit(this);
        second->setObjectName("Second");
        second->move(0, 30);
        enableEnterMovesFocus();
    }

    // Keeps its size under its caption, as the working windows keep theirs.
    void storeLayout() override
    {
        // This uses the running context's configuration database, so it only works while the
        // databases are still open.
        const LayoutStore store(context().data()->config());
        // ensureLayoutRow runs before read so that write has a row to update. The caption, not the
        // window class, is the key that closingTheFrameStoresOpenWindowsLayouts reads back.
        store.ensureLayoutRow(windowTitle());
        LayoutRow row = store.read(windowTitle());
        row.setSize(width(), height());
        store.write(row);
    }
};

// Collects what a widget is asked to paint.
class PaintRecorder : public QObject
{
public:
    // Recording starts as soon as the recorder is built; painted keeps growing until the caller
    // resets it.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the paint event still reach the widget, so the recorder only
        // watches.
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuHasEveryItem();
    void twoInstancesHaveTwoTabs();
    void tabAndWindowActivateEachOther();
    void navigationRefusesToClose();
    void navigationClickOpensByCaption();
    void iconDragSwapsCaptions();
    void iconDragRepaintsTheOldCaptions();
    void exitAnsweredWithQuitKeepsFrameAndNavigation();
    void exitConfirmedEndsTheProgram();
    void frameSizeIsClampedToTheScreen();
    void closeSequenceWithoutBackupCheck();
    void closingTheFrameStoresOpenWindowsLayouts();
    void closeSequenceAsksForBackupWhenNoneIsRecent_data();
    void closeSequenceAsksForBackupWhenNoneIsRecent();
    void hiddenMenuItemsAfterLogin();
    void enterMovesToTheNextField();
    void arrangeLeavesEveryWindowUsable();
    void tabRestoresAMinimisedWindow();

private:
    SampleWindow* openSample(const QString& windowClass, const QString& caption);

    // The members are declared as directory, context, frame, and cleanup resets them in reverse so
    // the frame goes before the context it was built from.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_frame;
};

void TestMainWindow::init()
{
    // Each test gets its own empty directory as the application home, so databases left by one
    // test never reach the next.
    m_dir = std::make_unique<QTemporaryDir>();
    const AppHome home(m_dir->path());
    m_context = administratorContext(home);
    QVERIFY(m_context);
    m_frame = std::make_unique<MainWindow>(*m_context);
    // The tests reach these openers through menu actions and through the navigation list.
    m_frame->setOpener("JB1", [this] { openSample("Fdwxx", "收件人资料"); });
    m_frame->setOpener("JB2", [this] { openSample("Fzyxx", "寄件人资料"); });
    m_frame->setOpener("KD1", [this] { openSample("Fkdd", "快递单"); });
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    // QTRY_VERIFY retries because the navigation window may not exist yet when the show has just
    // been processed.
    QTRY_VERIFY(m_frame->navigationWindow());
}

void TestMainWindow::cleanup()
{
    m_frame.reset();
    m_context.reset();
    m_dir.reset();
}

SampleWindow* TestMainWindow::openSample(const QString& windowClass, const QString& caption)
{
    // The frame is the parent, and open() is what puts the window in the MDI area and on the tab
    // strip.
    auto* window = new SampleWindow(windowClass, caption, *m_context, m_frame.get());
    window->open();
    return window;
}

void TestMainWindow::menuHasEveryItem()
{
    // The list mixes item names with N-prefixed separator names; each must resolve to an action,
    // and QVERIFY2 prints the name that failed.
    const QStringList items{"JB",  "JB1", "JB2", "N4",  "JB3", "N5",   "KD",   "KD1", "KD2", "N2",  "N3",
                            "N6",  "N7",  "N8",  "XT",  "XT1", "XT2",  "XT3",  "XT4", "N31", "XT5", "XT6",
                            "XT7", "N9",  "XT8", "N32", "XT9", "XT10", "XT11", "BZ",  "BZ1", "BZ2", "N1"};
    for (const QString& name : items)
        QVERIFY2(m_frame->menuAction(name), qPrintable(name));
    QCOMPARE(m_frame->menuAction("XT11")->text(), QString("退出系统"));
    QVERIFY(m_frame->menuAction("N4")->isSeparator());
    QVERIFY(m_frame->menuAction("XT10")->isEnabled());
    // Windows that do not exist yet are offered but cannot be chosen.
    QVERIFY(!m_frame->menuAction("BZ2")->isEnabled());
    QVERIFY(m_frame->windowTitle().startsWith("快递打印软件"));
}

void TestMainWindow::twoInstancesHaveTwoTabs()
{
    m_frame->menuAction("JB1")->trigger();
    m_frame->menuAction("JB1")->trigger();
    // Tab keys are P plus the window class, and a second instance of the same class gets the
    // suffix _1. The navigation tab PFboot comes first.
    QCOMPARE(m_frame->tabKeys(), (QStringList{"PFboot", "PFdwxx", "PFdwxx_1"}));
    QCOMPARE(m_frame->tabStrip()->tabText(1), QString("收件人资料"));

    m_frame->selectWindowTab("Fdwxx");
    // closeActiveTab returns true when it closes a working window; the tab list updates later,
    // hence QTRY_COMPARE.
    QVERIFY(m_frame->closeActiveTab());
    QTRY_COMPARE(m_frame->tabKeys(), (QStringList{"PFboot", "PFdwxx_1"}));
    // Two child windows remain: the navigation window and the second instance.
    QCOMPARE(m_frame->childWindows().size(), 2);
    // The freed name is handed out again.
    m_frame->menuAction("JB1")->trigger();
    // With PFdwxx free again, the new instance takes the plain key rather than a further suffix.
    QCOMPARE(m_frame->tabKeys().last(), QString("PFdwxx"));
}

void TestMainWindow::tabAndWindowActivateEachOther()
{
    SampleWindow* recipients = openSample("Fdwxx", "收件人资料");
    SampleWindow* senders = openSample("Fzyxx", "寄件人资料");
    QCOMPARE(m_frame->currentTabKey(), QString("PFzyxx"));

    // Choosing a tab activates its subwindow, and activating a subwindow selects its tab; both
    // directions are checked.
    m_frame->tabStrip()->setCurrentIndex(1);
    QCOMPARE(m_frame->mdiArea()->activeSubWindow()->widget(), recipients);

    m_frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(senders->parentWidget()));
    QCOMPARE(m_frame->currentTabKey(), QString("PFzyxx"));

    // activateOpenWindow finds an open window by class and brings its tab forward, or returns
    // nullptr when none of that class is open.
    QCOMPARE(m_frame->activateOpenWindow("Fdwxx"), recipients);
    QCOMPARE(m_frame->currentTabKey(), QString("PFdwxx"));
    QCOMPARE(m_frame->activateOpenWindow("Fkdd"), nullptr);
}

void TestMainWindow::navigationRefusesToClose()
{
    m_frame->selectWindowTab("Fboot");
    // Both closing the tab and calling close() directly are refused, and the navigation window
    // survives.
    QVERIFY(!m_frame->closeActiveTab());
    QVERIFY(!m_frame->navigationWindow()->close());
    QVERIFY(m_frame->navigationWindow());
    QCOMPARE(m_frame->tabKeys(), QStringList{"PFboot"});
    // No usable close button on the navigation tab.
    QWidget* button = m_frame->tabStrip()->tabButton(0, QTabBar::RightSide);
    // Either there is no button or it is hidden; both satisfy the rule.
    QVERIFY(!button || !button->isVisible());
    // The active working tab has one.
    openSample("Fdwxx", "收件人资料");
    QVERIFY(m_frame->tabStrip()->tabButton(1, QTabBar::RightSide)->isVisible());
}

void TestMainWindow::navigationClickOpensByCaption()
{
    auto* navigation = static_cast<NavigationWindow*>(m_frame->navigationWindow());
    QCOMPARE(navigation->captions(), (QStringList{"收件人资料", "寄件人资料", "省市资料设置", "快递开单",
                                                  "历史快递单", "快递模板管理", "标签打印", "历史标签"}));
    // A menu item hidden by the rights still opens from here.
    m_frame->applyLoginState({"JB1"});
    navigation->openItem(navigation->list()->item(0));
    QCOMPARE(m_frame->tabKeys().last(), QString("PFdwxx"));
}

void TestMainWindow::iconDragSwapsCaptions()
{
    auto* navigation = static_cast<NavigationWindow*>(m_frame->navigationWindow());
    QListWidget* list = navigation->list();
    // swapItems exchanges the two items' captions, and opening follows the caption rather than the
    // position.
    NavigationList::swapItems(list->item(3), list->item(0)); // 快递开单 dropped on 收件人资料
    QCOMPARE(list->item(0)->text(), QString("快递开单"));
    QCOMPARE(list->item(3)->text(), QString("收件人资料"));
    navigation->openItem(list->item(0));
    QCOMPARE(m_frame->tabKeys().last(), QString("PFkdd"));
    navigation->openItem(list->item(3));
    QCOMPARE(m_frame->tabKeys().last(), QString("PFdwxx"));
}

void TestMainWindow::iconDragRepaintsTheOldCaptions()
{
    auto* navigation = static_cast<NavigationWindow*>(m_frame->navigationWindow());
    QListWidget* list = navigation->list();
    QTRY_VERIFY(list->viewport()->isVisible());
    QListWidgetItem* longCaption = list->item(5);  // 快递模板管理
    QListWidgetItem* shortCaption = list->item(7); // 历史标签
    // Let every pending layout and paint happen first: only the swap may ask for paint then.
    PaintRecorder recorder(list->viewport());
    list->doItemsLayout();
    // At least two rounds run, and rounds continue while anything is painted, up to 50, so
    // recording starts from a quiet viewport.
    for (int round = 0; round < 50 && (round < 2 || !recorder.painted.isEmpty()); ++round) {
        recorder.painted = QRegion();
        QCoreApplication::processEvents();
    }
    QVERIFY(recorder.painted.isEmpty());
    const QRect longBefore = list->visualItemRect(longCaption);
    const QRect shortBefore = list->visualItemRect(shortCaption);
    // The short caption now sits where the long one was: the long item's rect must shrink, and
    // both old rects must be repainted.
    NavigationList::swapItems(shortCaption, longCaption);
    QVERIFY(list->visualItemRect(longCaption).width() < longBefore.width());
    QTRY_VERIFY(!recorder.painted.isEmpty());
    QCoreApplication::processEvents();
    // Subtracting the painted region from an old rect leaves nothing only if every part of that
    // rect was repainted.
    QVERIFY((QRegion(longBefore) - recorder.painted).isEmpty());
    QVERIFY((QRegion(shortBefore) - recorder.painted).isEmpty());
}

void TestMainWindow::exitAnsweredWithQuitKeepsFrameAndNavigation()
{
    openSample("Fdwxx", "收件人资料");
    openSample("Fzyxx", "寄件人资料");
    ModalDriver driver;
    // With the tip cancelled, exitSequence returns false. The working windows are still closed,
    // leaving only PFboot, while the frame stays shown and not ended.
    driver.cancelTip();
    QVERIFY(!m_frame->exitSequence());
    QCOMPARE(driver.tipTexts(), QStringList{"保您确认要退出该系统吗？"});
    QTRY_COMPARE(m_frame->tabKeys(), QStringList{"PFboot"});
    QVERIFY(m_frame->isVisible());
    QVERIFY(!m_frame->hasEnded());
}

void TestMainWindow::exitConfirmedEndsTheProgram()
{
    ModalDriver driver;
    // Confirming the tip makes exitSequence return true and emit ended exactly once.
    driver.confirmTip();
    QSignalSpy ended(m_frame.get(), &MainWindow::ended);
    QVERIFY(m_frame->exitSequence());
    QCOMPARE(ended.count(), 1);
    // This way out does not run the close sequence: no log row.
    QCOMPARE(m_context->data()->main().scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
}

void TestMainWindow::frameSizeIsClampedToTheScreen()
{
    m_frame->resize(2000, 1500);
    // A 2000 by 1500 frame on a 1280 by 800 screen is cut to 1280 by 771 and moved to the top; an
    // 800 by 600 frame keeps its size.
    m_frame->fitToScreen(QSize(1280, 800));
    QCOMPARE(m_frame->width(), 1280);
    QCOMPARE(m_frame->height(), 771);
    QCOMPARE(m_frame->y(), 0);
    m_frame->resize(800, 600);
    m_frame->fitToScreen(QSize(1280, 800));
    QCOMPARE(m_frame->size(), QSize(800, 600));
}

void TestMainWindow::closeSequenceWithoutBackupCheck()
{
    // With backup days at 0 the backup check is skipped, so the automatic backup callback is never
    // called.
    m_context->configuration().setBackupDays(0);
    bool asked = false;
    m_frame->setAutomaticBackup([&] { asked = true; });
    m_frame->resize(900, 650);
    const Database& main = m_context->data()->main();
    const QString mainFile = main.settings().sqliteFile;
    // Closing runs the close sequence: it logs the exit, stores the frame's size under its caption
    // and closes the databases. The checks below reopen the databases from the same connect ini.
    m_frame->close();
    QVERIFY(!asked);
    QVERIFY(!m_context->data()); // the databases were closed

    DataModule again(m_context->home(),
                     ConnectIni::read(m_context->home().connectIni(), m_context->home().dataDir()));
    QVERIFY(again.open());
    QCOMPARE(again.main().scalar("SELECT Val1 FROM CaZuLog WHERE BillName=?", {"主窗体"}).toString(),
             QString("退出系统"));
    // The close sequence logs code 00000 and the exit text in Val1 under the frame's caption.
    QCOMPARE(again.main().scalar("SELECT CZFLCode FROM CaZuLog").toString(), QString("00000"));
    const LayoutRow row = LayoutStore(again.config()).read("主窗体");
    // The stored size must equal the size the frame was given by the resize above.
    QCOMPARE(QSize(row.width(), row.height()), m_frame->size());
}

void TestMainWindow::closingTheFrameStoresOpenWindowsLayouts()
{
    SampleWindow* window = openSample("Fdwxx", "收件人资料");
    QCOMPARE(window->windowTitle(), QString("收件人资料"));
    const QSize size = window->size();
    QVERIFY(size.width() > 0);
    // Closing the frame makes each open window store its layout before the databases close, and
    // SampleWindow stores under its caption.
    m_frame->close();
    // What the window stored before the databases closed is there at the next start.
    const AppHome home(m_dir->path());
    DataModule data(home, ConnectIni::read(home.connectIni(), home.dataDir()));
    QVERIFY(data.open());
    const LayoutRow row = LayoutStore(data.config()).read("收件人资料");
    QCOMPARE(QSize(row.width(), row.height()), size);
}

void TestMainWindow::closeSequenceAsksForBackupWhenNoneIsRecent_data()
{
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<bool>("asked");
    // A daysAgo of -1 means no BackupName row at all. With 7 backup days, a backup 6 days old
    // counts as recent and one 7 days old does not.
    QTest::newRow("no backup at all") << -1 << true;
    QTest::newRow("backup today") << 0 << false;
    QTest::newRow("backup 6 days ago") << 6 << false;
    QTest::newRow("backup 7 days ago") << 7 << true;
}

void TestMainWindow::closeSequenceAsksForBackupWhenNoneIsRecent()
{
    QFETCH(int, daysAgo);
    QFETCH(bool, asked);
    m_context->configuration().setBackupDays(7);
    // The backup date goes into BackupName.DDate as yyyy-MM-dd text.
    if (daysAgo >= 0)
        m_context->data()->main().exec("INSERT INTO BackupName(DDate) VALUES(?)",
                                       {QDate::currentDate().addDays(-daysAgo).toString("yyyy-MM-dd")});
    bool backupOffered = false;
    m_frame->setAutomaticBackup([&] { backupOffered = true; });
    m_frame->close();
    QCOMPARE(backupOffered, asked);
}

void TestMainWindow::hiddenMenuItemsAfterLogin()
{
    // Names passed to applyLoginState are hidden from the menu while the others stay visible, and
    // status field 1 shows today's date.
    m_frame->applyLoginState({"JB1", "XT5"});
    QVERIFY(!m_frame->menuAction("JB1")->isVisible());
    QVERIFY(!m_frame->menuAction("XT5")->isVisible());
    QVERIFY(m_frame->menuAction("JB2")->isVisible());
    QCOMPARE(m_frame->statusText(1), QDate::currentDate().toString("yyyy-MM-dd"));
}

void TestMainWindow::enterMovesToTheNextField()
{
    SampleWindow* window = openSample("Fdwxx", "收件人资料");
    auto* first = window->findChild<QLineEdit*>("First");
    first->setFocus();
    QTRY_VERIFY(first->hasFocus());
    // Return in the first field must move focus to the second, through enableEnterMovesFocus.
    QTest::keyClick(first, Qt::Key_Return);
    QTRY_VERIFY(window->findChild<QLineEdit*>("Second")->hasFocus());
}

// "自动排列" after the navigation (maximised) and two working windows opened.
void TestMainWindow::arrangeLeavesEveryWindowUsable()
{
    m_frame->resize(1000, 700);
    openSample("Fdwxx", "收件人资料");
    SampleWindow* last = openSample("Fzyxx", "寄件人资料");
    // This is a minimum size the arrangement has to respect.
    last->setMinimumSize(500, 300);
    // After the arrange action, each of the three subwindows must be neither minimised nor
    // maximised, lie inside the viewport, be at least its minimum size and be at least half the
    // viewport high.
    m_frame->menuAction("XT10")->trigger();
    const QList<QMdiSubWindow*> windows = m_frame->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.size(), 3);
    const QRect area = m_frame->mdiArea()->viewport()->rect();
    QSet<int> titleRows;
    for (QMdiSubWindow* sub : windows) {
        const QString name = sub->widget()->objectName();
        QVERIFY2(!sub->isMinimized() && !sub->isMaximized(), qPrintable(name));
        QVERIFY2(area.contains(sub->geometry()), qPrintable(name));
        QVERIFY2(sub->widget()->width() >= sub->widget()->minimumWidth(), qPrintable(name));
        QVERIFY2(sub->widget()->height() >= sub->widget()->minimumHeight(), qPrintable(name));
        // Every window keeps room for work, not a title-bar stub.
        QVERIFY2(sub->widget()->height() >= area.height() / 2, qPrintable(name));
        titleRows << sub->y();
    }
    // Three distinct y values mean no two windows start on the same row.
    QCOMPARE(titleRows.size(), 3);
    // The navigation shows its banner and at least a row of three icons.
    auto* navigation = static_cast<NavigationWindow*>(m_frame->navigationWindow());
    // The grid size is one icon cell, so the viewport must fit at least one row and three columns
    // of cells.
    QVERIFY(navigation->list()->viewport()->height() >= navigation->list()->gridSize().height());
    QVERIFY(navigation->list()->viewport()->width() >= 3 * navigation->list()->gridSize().width());
    // The window opened last stays active, and its tab stays current.
    QCOMPARE(m_frame->mdiArea()->activeSubWindow(), windows.last());
    QCOMPARE(m_frame->currentTabKey(), QString("PFzyxx"));
}

void TestMainWindow::tabRestoresAMinimisedWindow()
{
    SampleWindow* window = openSample("Fdwxx", "收件人资料");
    window->setMinimumSize(400, 250);
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // showNormal first gives the window a normal geometry to return to; then it is minimised.
    sub->showNormal();
    sub->showMinimized();
    QVERIFY(sub->isMinimized());
    m_frame->tabStrip()->setCurrentIndex(0);
    // Leaving the tab and coming back must restore and activate the minimised window at no less
    // than its minimum size.
    m_frame->tabStrip()->setCurrentIndex(1);
    QCOMPARE(m_frame->mdiArea()->activeSubWindow(), sub);
    QVERIFY(!sub->isMinimized());
    QVERIFY(window->width() >= 400 && window->height() >= 250);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
