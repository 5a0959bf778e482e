/*
 * Builds the program's main frame: a tab bar above an MDI area, a menu built from the kMenu table,
 * and a four-panel status bar. Each working window added to the MDI area gets a tab whose data is
 * "P" plus its object name. Tabs and sub-windows select each other through onTabChanged and
 * onSubWindowActivated, and a window's destroyed signal removes its tab. The first show fits the
 * frame to the screen, then on a later event-loop turn runs the login callback and opens the
 * navigation window. Closing runs the close sequence before the data is dropped and the
 * application exits.
 */
#include "shell/ui/main_window.h"

#include "common/delphi_color.h"
#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "db/database.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/operation_log.h"
#include "shell/ui/child_window.h"
#include "shell/ui/navigation_window.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// One row of the menu table. parent names an earlier row, because buildMenu looks the parent up as
// it goes.
struct MenuItem
{
    const char* name;
    const char* caption; // "-" for a separator
    const char* parent;  // empty for a top-level menu
};

// The main menu in its order.
const MenuItem kMenu[] = {
    {"JB", "基本资料", ""},     {"JB1", "收件人资料", "JB"},  {"JB2", "寄件人资料", "JB"},
    {"N4", "-", "JB"},          {"JB3", "其它资料", "JB"},    {"N5", "省市资料设置", "JB"},
    {"KD", "快递管理", ""},     {"KD1", "快递开单", "KD"},    {"KD2", "历史快递单", "KD"},
    {"N2", "-", "KD"},          {"N3", "快递模板管理", "KD"}, {"N6", "标签管理", ""},
    {"N7", "标签打印", "N6"},   {"N8", "历史标签", "N6"},     {"XT", "系统设置", ""},
    {"XT1", "用户配置", "XT"},  {"XT2", "用户权限", "XT"},    {"XT3", "单据编号配置", "XT"},
    {"XT4", "操作日志", "XT"},  {"N31", "-", "XT"},           {"XT5", "账套管理", "XT"},
    {"XT6", "数据备份", "XT5"}, {"XT7", "数据恢复", "XT5"},   {"N9", "-", "XT5"},
    {"XT8", "系统重建", "XT5"}, {"N32", "-", "XT"},           {"XT9", "修改密码", "XT"},
    {"XT10", "自动排列", "XT"}, {"XT11", "退出系统", "XT"},   {"BZ", "帮助", ""},
    {"BZ1", "软件版本", "BZ"},  {"BZ2", "帮助文件", "BZ"},    {"N1", "-", "BZ"},
};

// The navigation window's tab data: "P" plus its object name, as addWindowTab stores it.
const QString kNavigationKey = QStringLiteral("PFboot");
// The tab caption that closeActiveTab refuses to close.
const QString kNavigationCaption = QStringLiteral("系统导航");
// The layout key under which the frame's size is read at login and written on close.
const QString kFrameLayoutKey = QStringLiteral("主窗体");

} // namespace

MainWindow::MainWindow(AppContext& context, QWidget* parent) : QMainWindow(parent), m_context(context)
{
    setObjectName(QStringLiteral("Fmain"));
    setWindowTitle(QStringLiteral("快递打印软件"));
    // Default size until applyLoginState restores a stored one.
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("Pagec"));
    m_tabs->setTabsClosable(true);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    QFont tabFont(QStringLiteral("宋体"));
    tabFont.setPixelSize(14);
    m_tabs->setFont(tabFont);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setViewMode(QMdiArea::SubWindowView);
    layout->addWidget(m_tabs);
    // Stretch 1 gives the MDI area all the height the tab bar leaves.
    layout->addWidget(m_mdi, 1);
    setCentralWidget(central);

    // The scale reference: a 1000-pixel panel as the platform would scale it.
    auto* reference = new QWidget(this);
    reference->setObjectName(QStringLiteral("Panel_ZJBL"));
    reference->hide();
    reference->resize(scaleReferenceWidth(), 10);

    buildMenu();
    buildStatusBar();
    connect(m_tabs, &QTabBar::currentChanged, this, &MainWindow::onTabChanged);
    connect(m_tabs, &QTabBar::tabCloseRequested, this, &MainWindow::onTabCloseRequested);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);
}

// Disconnecting drops the destroyed handlers, so children destroyed with the frame do not call
// removeWindowTab on it.
MainWindow::~MainWindow()
{
    // The working windows go with the frame (closed ones may still await deletion); their tabs
    // need no bookkeeping any more.
    for (ChildWindow* window : findChildren<ChildWindow*>())
        disconnect(window, nullptr, this, nullptr);
}

void MainWindow::buildMenu()
{
    QHash<QString, QMenu*> menus;
    // Rows are handled in table order, so a parent must come earlier in kMenu to be found in
    // menus.
    for (const MenuItem& item : kMenu) {
        const QString name = QString::fromLatin1(item.name);
        const QString caption = QString::fromUtf8(item.caption);
        const QString parentName = QString::fromLatin1(item.parent);
        QAction* action = nullptr;
        if (parentName.isEmpty()) {
            QMenu* menu = menuBar()->addMenu(caption);
            menu->setObjectName(name + QStringLiteral("_menu"));
            menus.insert(name, menu);
            action = menu->menuAction();
        } else if (caption == QLatin1String("-")) {
            action = menus.value(parentName)->addSeparator();
        } else if (name == QLatin1String("XT5")) {
            QMenu* submenu = menus.value(parentName)->addMenu(caption);
            submenu->setObjectName(name + QStringLiteral("_menu"));
            menus.insert(name, submenu);
            action = submenu->menuAction();
        } else {
            action = menus.value(parentName)->addAction(caption);
            action->setEnabled(false); // until a window is wired to it
        }
        // Every row, separators and menus included, is registered in m_actions by name, so
        // applyLoginState can hide any of them.
        action->setObjectName(name);
        m_actions.insert(name, action);
    }
    // These two items get their handlers here; the other items stay disabled until a caller sets
    // an opener.
    setOpener(QStringLiteral("XT10"), [this] { arrangeWindows(); });
    setOpener(QStringLiteral("XT11"), [this] { exitSequence(); });
}

void MainWindow::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const QStringList texts{QStringLiteral("当前用户：操作员"), QStringLiteral("日期"), QString(),
                            QStringLiteral("消息：")};
    // Minimum widths of the four panels. The last one, for messages, takes the spare width through
    // stretch 1.
    const QList<int> widths{100, 90, 135, 50};
    for (int i = 0; i < texts.size(); ++i) {
        auto* panel = new QLabel(texts.at(i), bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setMinimumWidth(widths.at(i));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        m_panels << panel;
        // The third panel has no text and holds the progress bar, 131×14 at a 2-pixel inset inside
        // its 135-pixel width.
        if (i == 2) {
            auto* holder = new QWidget(panel);
            holder->setObjectName(QStringLiteral("Panel1"));
            holder->setGeometry(2, 2, 131, 14);
            m_progress = new QProgressBar(holder);
            m_progress->setObjectName(QStringLiteral("ProgressBar1"));
            m_progress->setRange(0, 100);
            m_progress->setValue(0);
            m_progress->setTextVisible(false);
            m_progress->setGeometry(0, 0, 131, 14);
        }
        bar->addWidget(panel, i == 3 ? 1 : 0);
    }
}

QAction* MainWindow::menuAction(const QString& name) const
{
    return m_actions.value(name);
}

void MainWindow::setOpener(const QString& actionName, std::function<void()> open)
{
    QAction* action = m_actions.value(actionName);
    if (!action)
        return;
    // Earlier handlers are disconnected, so a second call replaces the opener rather than adding
    // one.
    disconnect(action, &QAction::triggered, nullptr, nullptr);
    connect(action, &QAction::triggered, this, [open = std::move(open)] { open(); });
    action->setEnabled(true);
}

void MainWindow::applyLoginState(const QStringList& hiddenMenuItems)
{
    // Names in the list are hidden and every other action is shown; an empty list shows all.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setVisible(!hiddenMenuItems.contains(it.key()));
    setStatusText(1, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // A null title keeps the frame's own title; an empty but non-null one replaces it.
    if (!m_context.title().isNull())
        setWindowTitle(m_context.title());
    if (!m_context.data())
        return;
    try {
        // A stored size is used only if both sides are positive. A read error leaves the current
        // size and is only logged.
        const LayoutRow row = LayoutStore(m_context.data()->config()).read(kFrameLayoutKey);
        if (row.width() > 0 && row.height() > 0)
            resize(row.width(), row.height());
    } catch (const SqlError& e) {
        qWarning() << "frame size not restored:" << e.what();
    }
}

QString MainWindow::uniqueWindowName(const QString& windowClass) const
{
    QStringList taken;
    for (ChildWindow* window : childWindows())
        taken << window->objectName();
    if (!taken.contains(windowClass))
        return windowClass;
    // Example: with "Form" and "Form_1" taken, the next name is "Form_2".
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1_%2").arg(windowClass).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void MainWindow::addChildWindow(ChildWindow* window)
{
    QMdiSubWindow* sub = m_mdi->addSubWindow(window);
    // Closing the sub-window then destroys it and the child, which fires destroyed and removes the
    // tab.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    const QString name = window->objectName();
    // The name is captured by value, because the window is being destroyed when the handler runs.
    connect(window, &QObject::destroyed, this, [this, name] { removeWindowTab(name); });
    addWindowTab(window->windowTitle(), name);
    window->show();
    m_mdi->setActiveSubWindow(sub);
}

QList<ChildWindow*> MainWindow::childWindows() const
{
    QList<ChildWindow*> windows;
    // Creation order puts the first opened window first; exitSequence and closeWorkingWindows walk
    // the list backwards.
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<ChildWindow*>(sub->widget()))
            windows << child;
    return windows;
}

ChildWindow* MainWindow::activateOpenWindow(const QString& windowClass)
{
    for (ChildWindow* window : childWindows()) {
        if (window->windowClass() != windowClass)
            continue;
        // A window that is not inside a sub-window is still shown and focused, just not restored
        // or activated.
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if (sub)
            restoreWindow(sub);
        window->show();
        if (sub)
            m_mdi->setActiveSubWindow(sub);
        window->setFocus();
        return window;
    }
    return nullptr;
}

ChildWindow* MainWindow::navigationWindow() const
{
    for (ChildWindow* window : childWindows())
        if (window->windowClass() == QLatin1String("Fboot"))
            return window;
    return nullptr;
}

void MainWindow::addWindowTab(const QString& caption, const QString& windowName)
{
    const int index = m_tabs->addTab(caption);
    // The "P" prefix forms the key that tabIndex searches for.
    m_tabs->setTabData(index, QStringLiteral("P") + windowName);
    // Making the tab current emits currentChanged and so runs onTabChanged.
    m_tabs->setCurrentIndex(index);
    updateTabCloseButtons();
}

void MainWindow::removeWindowTab(const QString& windowName)
{
    const int index = tabIndex(windowName);
    if (index >= 0)
        m_tabs->removeTab(index);
    updateTabCloseButtons();
}

void MainWindow::selectWindowTab(const QString& windowName)
{
    const int index = tabIndex(windowName);
    if (index >= 0)
        m_tabs->setCurrentIndex(index);
}

int MainWindow::tabIndex(const QString& windowName) const
{
    const QString key = QStringLiteral("P") + windowName;
    for (int i = 0; i < m_tabs->count(); ++i)
        if (m_tabs->tabData(i).toString() == key)
            return i;
    return -1;
}

QStringList MainWindow::tabKeys() const
{
    QStringList keys;
    for (int i = 0; i < m_tabs->count(); ++i)
        keys << m_tabs->tabData(i).toString();
    return keys;
}

QString MainWindow::currentTabKey() const
{
    // With no tabs the index is -1 and tabData gives an invalid QVariant, so the key is empty.
    return m_tabs->tabData(m_tabs->currentIndex()).toString();
}

ChildWindow* MainWindow::childByKey(const QString& key) const
{
    for (ChildWindow* window : childWindows())
        if (window->tabKey() == key)
            return window;
    return nullptr;
}

void MainWindow::onTabChanged(int index)
{
    if (index >= 0) {
        if (ChildWindow* window = childByKey(m_tabs->tabData(index).toString()))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
                restoreWindow(sub);
                // The check avoids activating again the window whose activation selected this tab
                // through onSubWindowActivated.
                if (m_mdi->activeSubWindow() != sub)
                    m_mdi->setActiveSubWindow(sub);
            }
    }
    updateTabCloseButtons();
}

// A window reached by its tab is shown usable: a minimised one comes back, a shrunk one gets
// at least its minimum size.
void MainWindow::restoreWindow(QMdiSubWindow* sub)
{
    if (sub->isMinimized())
        sub->showNormal();
    if (!sub->isMaximized())
        sub->resize(sub->size().expandedTo(sub->minimumSizeHint()).expandedTo(sub->minimumSize()));
}

// "自动排列": the windows overlap in steps of one title bar, the frontmost last, each as large
// as the steps leave room for and never below its minimum size.
void MainWindow::arrangeWindows()
{
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::StackingOrder);
    if (windows.isEmpty())
        return;
    const QSize area = m_mdi->viewport()->size();
    // The step is one title bar plus 4 pixels, measured with the first window's style.
    const int step =
        windows.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.first()) + 4;
    // stairs is the offset of the last window. Three windows with a 26-pixel step give 52, so each
    // window is 52 pixels smaller than the area in both directions.
    const int stairs = step * (int(windows.size()) - 1);
    for (int i = 0; i < windows.size(); ++i) {
        QMdiSubWindow* sub = windows.at(i);
        // A minimised or maximised window is made normal first, so it takes its place in the
        // cascade.
        if (sub->isMinimized() || sub->isMaximized())
            sub->showNormal();
        const QSize size = QSize(area.width() - stairs, area.height() - stairs)
                               .expandedTo(sub->minimumSizeHint())
                               .expandedTo(sub->minimumSize());
        // A window too large for its step keeps its title bar on the area.
        const QPoint at(qMax(0, qMin(i * step, area.width() - size.width())),
                        qMax(0, qMin(i * step, area.height() - size.height())));
        sub->setGeometry(QRect(at, size));
        // Raising in stacking order keeps the previous bottom-to-top order, and the frontmost
        // window ends on top.
        sub->raise();
    }
    // The window that was active before is made active again.
    if (active)
        m_mdi->setActiveSubWindow(active);
}

// Only the active tab has a close button, and the navigation tab never has one.
void MainWindow::updateTabCloseButtons()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        // Tabs without a close button are skipped.
        if (QWidget* button = m_tabs->tabButton(i, QTabBar::RightSide))
            button->setVisible(i == m_tabs->currentIndex() &&
                               m_tabs->tabData(i).toString() != kNavigationKey);
    }
}

void MainWindow::onTabCloseRequested(int index)
{
    // Closing a tab that is not current first makes it current, so closeActiveTab acts on it.
    if (index != m_tabs->currentIndex())
        m_tabs->setCurrentIndex(index);
    closeActiveTab();
}

bool MainWindow::closeActiveTab()
{
    const int index = m_tabs->currentIndex();
    // The navigation tab is recognised here by its caption, and in updateTabCloseButtons by its
    // key.
    if (index < 0 || m_tabs->tabText(index) == kNavigationCaption)
        return false;
    if (ChildWindow* window = childByKey(m_tabs->tabData(index).toString())) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            return sub->close();
        return window->close();
    }
    return false;
}

void MainWindow::onSubWindowActivated(QMdiSubWindow* sub)
{
    if (!sub)
        return;
    // Activation from the MDI side selects the matching tab by object name.
    if (auto* window = qobject_cast<ChildWindow*>(sub->widget()))
        selectWindowTab(window->objectName());
}

QString MainWindow::statusText(int panel) const
{
    // A panel index out of range gives an empty string; setStatusText ignores such an index.
    return m_panels.value(panel) ? m_panels.value(panel)->text() : QString();
}

void MainWindow::setStatusText(int panel, const QString& text)
{
    if (QLabel* label = m_panels.value(panel))
        label->setText(text);
}

// Working windows store their layout when they close; they do so while the databases are open.
void MainWindow::closeWorkingWindows()
{
    const QList<ChildWindow*> windows = childWindows();
    // Walks from the newest window back and skips the navigation window, which stays open.
    for (int i = windows.size() - 1; i >= 0; --i)
        if (windows.at(i)->windowClass() != QLatin1String("Fboot"))
            if (auto* sub = qobject_cast<QMdiSubWindow*>(windows.at(i)->parentWidget()))
                sub->close();
}

bool MainWindow::exitSequence()
{
    const QList<ChildWindow*> windows = childWindows();
    for (int i = windows.size() - 1; i >= 0; --i) {
        ChildWindow* window = windows.at(i);
        // Windows are closed from the newest back. On reaching the navigation window, every window
        // but the first-created one is closed and the walk stops.
        if (window->windowClass() == QLatin1String("Fboot")) {
            // Everything after the navigation window goes; the navigation window stays.
            const QList<ChildWindow*> all = childWindows();
            for (int j = all.size() - 1; j >= 1; --j)
                if (auto* sub = qobject_cast<QMdiSubWindow*>(all.at(j)->parentWidget()))
                    sub->close();
            break;
        }
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
            sub->close();
    }
    // A No answer returns false and leaves the frame open, with the working windows already asked
    // to close.
    if (!showTip(TipKind::Question, QStringLiteral("保您确认要退出该系统吗？")))
        return false;
    end();
    return true;
}

void MainWindow::end()
{
    // m_ended is set before ended is emitted, so handlers of ended can read it.
    m_ended = true;
    emit ended();
    // exit(0) makes the running event loop return 0.
    QCoreApplication::exit(0);
}

void MainWindow::openNavigation()
{
    // Only one navigation window is opened.
    if (navigationWindow())
        return;
    auto* navigation = new NavigationWindow(m_context, this);
    navigation->open();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(navigation->parentWidget()))
        sub->showMaximized();
    // Keeps the horizontal position and moves the frame to the top edge.
    move(x(), 0);
}

void MainWindow::fitToScreen(const QSize& screen)
{
    int w = width();
    int h = height();
    if (screen.width() < w)
        w = screen.width();
    // 29 pixels of the available height are left free. An available 1366×728 turns a 1024×700
    // frame into 1024×699 at x 171.
    if (screen.height() - 29 < h)
        h = screen.height() - 29;
    resize(w, h);
    move((screen.width() - w) / 2, 0);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show runs the fit and the login.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The login runs once the frame is on the screen; its outcome decides the run.
    // The frame takes its place on the screen before the login shows over it, and again after the
    // login brought back its stored size.
    const auto fit = [this] {
        if (const QScreen* screen = this->screen())
            fitToScreen(screen->availableGeometry().size());
    };
    fit();
    QTimer::singleShot(0, this, [this, fit] {
        // A login returning false closes the frame through closeEvent and skips the navigation
        // window; with no login set, the run goes on.
        if (m_login && !m_login()) {
            close();
            return;
        }
        fit();
        openNavigation();
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close sequence needs the data and drops it at its end; end() then quits the application.
    runCloseSequence();
    QMainWindow::closeEvent(event);
    end();
}

bool MainWindow::backupIsRecent(int days) const
{
    const Database& main = m_context.data()->main();
    // Counts backup rows whose day difference between today and DDate, as the dialect computes it,
    // is below the limit. Any such row makes the backup recent.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM BackupName WHERE %1 < ?")
                            .arg(main.dialect().daysBetween(main.dialect().today(), QStringLiteral("DDate")));
    return main.scalar(sql, {days}).toInt() > 0;
}

void MainWindow::runCloseSequence()
{
    // Without a logged-in user or data there is nothing to save, and the data is only dropped.
    if (m_context.currentUserCode().isEmpty() || !m_context.data()) {
        m_context.dropData();
        return;
    }
    const Database& main = m_context.data()->main();
    // A trial query checks that the main database still answers; if it does not, nothing is
    // written.
    if (!main.tryExec(QStringLiteral("SELECT ") + main.dialect().today())) {
        m_context.dropData();
        return;
    }
    // Working windows close first, so they store their layouts before the data goes.
    closeWorkingWindows();
    try {
        const int days = m_context.configuration().backupDays();
        // An automatic backup runs only when configuration field (1,1) is not "0", no recent
        // backup exists and a callback is set.
        if (m_context.configuration().field(1, 1) != QLatin1String("0") && !backupIsRecent(days) &&
            m_automaticBackup)
            m_automaticBackup();
        writeOperationLog(m_context, QStringLiteral("系统"), kFrameLayoutKey, {QStringLiteral("退出系统")});
        LayoutStore store(m_context.data()->config());
        // The stored row is read first, so only its size changes when it is written back.
        LayoutRow row = store.read(kFrameLayoutKey);
        row.setSize(width(), height());
        store.write(row);
    } catch (const SqlError& e) {
        qWarning() << "close sequence:" << e.what();
    }
    m_context.dropData();
}

} // namespace parvel
