#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTabBar;

namespace parvel {

class AppContext;
class ChildWindow;

// The frame: main menu, the tab strip "Pagec" with one tab per working window, the MDI area,
// and the status bar with the shared progress bar.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    AppContext& context() const { return m_context; }

    // Menu items by objectName ("JB1", "XT11" …); separators too.
    QAction* menuAction(const QString& name) const;
    // Wires a menu item to what it opens and enables it; unwired items stay disabled.
    void setOpener(const QString& actionName, std::function<void()> open);

    // Runs before the frame first shows; false ends the program (the login).
    void setLoginProcedure(std::function<bool()> login) { m_login = std::move(login); }
    // The exit reminder of the automatic backup; does nothing until one is set.
    void setAutomaticBackup(std::function<void()> backup) { m_automaticBackup = std::move(backup); }
    // After a login: status bar, hidden menu items, the stored frame size.
    void applyLoginState(const QStringList& hiddenMenuItems);

    // Window names and tabs.
    QString uniqueWindowName(const QString& windowClass) const;
    void addChildWindow(ChildWindow* window);
    QList<ChildWindow*> childWindows() const;
    ChildWindow* activateOpenWindow(const QString& windowClass);
    ChildWindow* navigationWindow() const;
    void addWindowTab(const QString& caption, const QString& windowName);
    void removeWindowTab(const QString& windowName);
    void selectWindowTab(const QString& windowName);
    QStringList tabKeys() const;
    QString currentTabKey() const;
    QTabBar* tabStrip() const { return m_tabs; }
    QMdiArea* mdiArea() const { return m_mdi; }
    // Closes the window of the active tab unless it is the navigation window.
    bool closeActiveTab();
    // "自动排列": cascades the working windows, each at least its minimum size.
    void arrangeWindows();

    QString statusText(int panel) const;
    void setStatusText(int panel, const QString& text);
    QProgressBar* progressBar() const { return m_progress; }

    // "退出系统": closes the working windows, then asks; true when the program ends.
    bool exitSequence();
    // Opens the navigation window when it is not open yet.
    void openNavigation();
    // Makes the frame fit a screen of this size (width; height minus 29), centred at the top.
    void fitToScreen(const QSize& screen);
    bool hasEnded() const { return m_ended; }

signals:
    void ended();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildStatusBar();
    void onTabChanged(int index);
    void onTabCloseRequested(int index);
    void onSubWindowActivated(QMdiSubWindow* window);
    void updateTabCloseButtons();
    void restoreWindow(QMdiSubWindow* sub);
    int tabIndex(const QString& windowName) const;
    ChildWindow* childByKey(const QString& key) const;
    void runCloseSequence();
    void closeWorkingWindows();
    bool backupIsRecent(int days) const;
    void end();

    AppContext& m_context;
    QMdiArea* m_mdi = nullptr;
    QTabBar* m_tabs = nullptr;
    QList<QLabel*> m_panels;
    QProgressBar* m_progress = nullptr;
    QHash<QString, QAction*> m_actions;
    std::function<bool()> m_login;
    std::function<void()> m_automaticBackup;
    bool m_shownOnce = false;
    bool m_ended = false;
};

} // namespace parvel
