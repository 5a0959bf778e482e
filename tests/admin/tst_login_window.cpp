/*
 * Drives LoginWindow through runLogin, which returns the dialog's result and runs the given steps
 * during the login. Unlike the service tests, the databases are seeded and closed first, so the
 * window opens them itself and the context gets only a home. A ModalDriver answers and records the
 * tips that failed tries raise. The checks then read the context for the user, permissions,
 * configuration and log row. Other cases cover layout and centring, the remembered entry, kind and
 * version checks, a broken connect.ini, a missing config database, keyboard shortcuts and the
 * banner picture.
 */
#include "admin/current_user.h"
#include "admin/ui/login_window.h"
#include "admin_fixture.h"
#include "common/gbk.h"
#include "db/configuration_store.h"
#include "engine_rows.h"
#include "login_runner.h"
#include "modal_driver.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Databases with 张三 (password "pw") and 李四 (none) after the administrator; closed again so
// that the login opens them itself through connect.ini.
void seedUsers(const AdminHome& home, const std::function<void(DataModule&)>& more = {})
{
    auto data = home.open();
    addStaff(data->main(), "00001", "张三", true, "pw");
    addStaff(data->main(), "00002", "李四");
    // more runs while the databases are still open, so extra setup is written before they close.
    if (more)
        more(*data);
}

QComboBox* users(QWidget* window)
{
    return window->findChild<QComboBox*>("ComboBox1");
}

QLineEdit* password(QWidget* window)
{
    return window->findChild<QLineEdit*>("Edit1");
}

// Selects an entry by its text and types the password; an unknown name gives index -1 and clears
// the selection.
void choose(QWidget* window, const QString& name, const QString& typed)
{
    users(window)->setCurrentIndex(users(window)->findText(name));
    password(window)->setText(typed);
}

void pressConfirm(QWidget* window)
{
    // Uses a real mouse click, so the button must be shown and enabled to respond.
    QTest::mouseClick(window->findChild<QPushButton*>("XYB"), Qt::LeftButton);
}

} // namespace

namespace {

// A control's rectangle in its window's coordinates.
QRect inWindow(const QWidget* control)
{
    return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

} // namespace

class TestLoginWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PasswordHash::useMinimumLimitsForTests(true); }
    void designAndLayout();
    void centredOnTheFrame();
    void administratorLogsIn_data() { addEngineRows(); }
    void administratorLogsIn();
    void wrongPasswords_data() { addEngineRows(); }
    void wrongPasswords();
    void emptyNameCountsAsAttempt();
    void newUserSeesNoMenuItems_data() { addEngineRows(); }
    void newUserSeesNoMenuItems();
    void rememberedEntryOutOfRange_data() { addEngineRows(); }
    void rememberedEntryOutOfRange();
    void databaseChecks_data();
    void databaseChecks();
    void brokenConnectIni();
    void lostDatabase();
    void keys();
    void bannerPicture();
};

void TestLoginWindow::designAndLayout()
{
    // The extra setting gives the home a title, which the login puts on both the frame and the
    // context.
    AdminHome home{Engine::Sqlite, {"Title=测试快递"}};
    AppContext context;
    context.setHome(home.home());
    QWidget frame;
    LoginWindow window(context, &frame);
    runLogin(window, [&] {
        QCOMPARE(window.objectName(), QString("Flogin"));
        QVERIFY(window.windowTitle().startsWith("登录向导"));
        // The fixed size is 431x322, and bannerPicture uses a picture 431 pixels wide to match it.
        QCOMPARE(window.size(), QSize(431, 322));
        const auto* banner = window.findChild<QLabel*>("Image1");
        QVERIFY(banner->pixmap().width() > 0); // the drawn default: no Login.bmp yet
        const auto* pages = window.findChild<QStackedWidget*>("pclogin");
        QCOMPARE(pages->currentWidget()->objectName(), QString("Tab1"));
        const auto* panel = window.findChild<QWidget*>("DownPanel");
        auto* confirm = window.findChild<QPushButton*>("XYB");
        auto* quit = window.findChild<QPushButton*>("TC");
        QCOMPARE(confirm->text(), QString("确定(D)"));
        QCOMPARE(quit->text(), QString("退出(Q)"));
        // What the user sees: every control shown whole inside the window, banner above the
        // page above the button panel, the two buttons side by side at the panel's right, the
        // user list and the password box on the page without overlapping.
        const QList<const QWidget*> controls{banner,           pages, panel, confirm, quit, users(&window),
                                             password(&window)};
        for (const QWidget* control : controls) {
            QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
            QVERIFY2(window.rect().contains(inWindow(control)), qPrintable(control->objectName()));
        }
        QVERIFY(inWindow(banner).bottom() < inWindow(pages).top());
        QVERIFY(inWindow(pages).bottom() < inWindow(panel).top());
        QVERIFY(inWindow(panel).contains(inWindow(confirm)) && inWindow(panel).contains(inWindow(quit)));
        QVERIFY(inWindow(confirm).right() < inWindow(quit).left());
        // The confirm button starts right of the window's middle.
        QVERIFY(inWindow(confirm).left() > window.width() / 2);
        QVERIFY(!inWindow(users(&window)).intersects(inWindow(password(&window))));
        const auto* progress = window.findChild<QProgressBar*>("ProgressBar1");
        // The progress bar is hidden, yet it is still placed inside the page.
        QVERIFY(!progress->isVisible());
        QVERIFY(inWindow(pages).contains(inWindow(progress)));
        QCOMPARE(window.findChild<QLabel*>("Label26")->text(), QString("选择登录账户"));
        QCOMPARE(window.findChild<QLabel*>("Label8")->text(),
                 QString("在登录账户列表中选择登录账户，并在密码框中录入该\n账户的登录密码。"));
        QCOMPARE(window.findChild<QLabel*>("Label7")->text(), QString("操作员"));
        QCOMPARE(window.findChild<QLabel*>("Label2")->text(), QString("登录密码"));
        QCOMPARE(password(&window)->echoMode(), QLineEdit::Password);
        // No users are seeded here, so the list holds only the administrator.
        QCOMPARE(users(&window)->count(), 1);
        QCOMPARE(users(&window)->currentText(), QString("管理员"));
        QCOMPARE(frame.windowTitle(), QString("测试快递"));
        QCOMPARE(context.title(), QString("测试快递"));
    });
}

// Also when the frame is still being placed while the login shows.
void TestLoginWindow::centredOnTheFrame()
{
    AdminHome home{Engine::Sqlite};
    AppContext context;
    context.setHome(home.home());
    QWidget frame;
    frame.setGeometry(40, 30, 1000, 700);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    LoginWindow window(context, &frame);
    runLogin(window, [&] {
        // The first check holds as soon as the window shows; after the frame moves, QTRY_COMPARE
        // waits for events until the window has followed it.
        QCOMPARE(window.frameGeometry().center(), frame.frameGeometry().center());
        frame.setGeometry(300, 120, 900, 640);
        QTRY_COMPARE(window.frameGeometry().center(), frame.frameGeometry().center());
    });
}

void TestLoginWindow::administratorLogsIn()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    seedUsers(home);
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    const int result = runLogin(window, [&] {
        QCOMPARE(users(&window)->count(), 3);
        // The administrator has no password.
        choose(&window, "管理员", "");
        pressConfirm(&window);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(context.currentUserCode(), QString("00000"));
    QCOMPARE(context.currentUserName(), QString("管理员"));
    QCOMPARE(context.permissions(), administratorPermissions());
    // KDDDY is the kind marker that a fresh database carries and that the login accepts.
    QCOMPARE(context.configuration().kindMarker(), QString("KDDDY"));
    QVERIFY(context.data() && context.data()->connected());
    QSqlQuery q = context.data()->main().query("SELECT HeadName,BillName,Val1,CZFLCode FROM CaZuLog");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("系统"));
    // The log row's BillName is the window's design caption.
    QCOMPARE(q.value(1).toString(), LoginWindow::designCaption());
    QCOMPARE(q.value(2).toString(), QString("登录"));
    QCOMPARE(q.value(3).toString(), QString("00000"));
    // Status panel text of a two-character name: the code starts at byte 51.
    const QString status = statusUserText("张三", "00001");
    // In GBK, 当前用户： takes 10 bytes and a two-character name 4 more, so 36 spaces put the code at
    // byte offset 50, which gbk::mid(status, 50, 40) reads back.
    QCOMPARE(status, "当前用户：张三" + QString(36, ' ') + "00001");
    QCOMPARE(gbk::mid(status, 50, 40), QString("00001"));
}

void TestLoginWindow::wrongPasswords()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    seedUsers(home);
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    ModalDriver driver;
    bool leftOpen = true;
    const int result = runLogin(
        window,
        [&] {
            // Three wrong tries keep the window open, and each one selects the whole typed
            // password so the next typing replaces it.
            for (int attempt = 1; attempt <= 3; ++attempt) {
                choose(&window, "张三", "PW" + QString::number(attempt));
                driver.confirmTip();
                pressConfirm(&window);
                QVERIFY(window.isVisible());
                QCOMPARE(password(&window)->selectedText(), "PW" + QString::number(attempt));
            }
            // The fourth wrong try ends the login with the NotLegalUser tip.
            choose(&window, "张三", "still wrong");
            driver.confirmTip();
            pressConfirm(&window);
        },
        &leftOpen);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!leftOpen);
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(),
             (QStringList{"当前密码错误，请输入正确的密码", "当前密码错误，请输入正确的密码",
                          "当前密码错误，请输入正确的密码", "您不是合法用户，请立即退出"}));
    // All four tips are of the Asterisk kind.
    QCOMPARE(driver.tipKinds(), QStringList(4, "Asterisk"));
    QVERIFY(context.currentUserCode().isEmpty());
}

void TestLoginWindow::emptyNameCountsAsAttempt()
{
    AdminHome home{Engine::Sqlite};
    seedUsers(home);
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    ModalDriver driver;
    bool leftOpen = true;
    const int result = runLogin(
        window,
        [&] {
            // A name of spaces raises the empty-name tip and still counts as a try, so three more
            // wrong tries reach the limit of four.
            users(&window)->setEditText("   ");
            driver.confirmTip();
            pressConfirm(&window);
            QVERIFY(window.isVisible());
            for (int attempt = 0; attempt < 3; ++attempt) {
                // The chosen user has no password, so any typed text is wrong.
                choose(&window, "李四", "x");
                driver.confirmTip();
                pressConfirm(&window);
            }
        },
        &leftOpen);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!leftOpen);
    QCOMPARE(driver.tipTexts().first(), QString("用户名称不能为空"));
    QCOMPARE(driver.tipTexts().last(), QString("您不是合法用户，请立即退出"));
    QCOMPARE(driver.tipTexts().size(), 4);
}

void TestLoginWindow::newUserSeesNoMenuItems()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    seedUsers(home);
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    const int result = runLogin(window, [&] {
        choose(&window, "李四", "");
        pressConfirm(&window);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(context.currentUserCode(), QString("00002"));
    QCOMPARE(context.permissions(), newUserPermissions());
    QCOMPARE(hiddenMenuItems(context.permissions()),
             (QStringList{"JB1", "JB2", "JB3", "KD1", "KD2", "XT1", "XT2", "XT3", "XT4", "XT5", "XT6", "XT7",
                          "XT8"}));
    // The chosen entry is remembered for the next login.
    QCOMPARE(LayoutStore(context.data()->config()).read("登录向导").slotInt(0), 2);
}

void TestLoginWindow::rememberedEntryOutOfRange()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    seedUsers(home, [](DataModule& data) {
        const LayoutStore layouts(data.config());
        LayoutRow row = layouts.read("登录向导");
        // Slot 0 set to 5 with three users is out of range, so the first entry is selected.
        row.setSlot(0, 5);
        layouts.write(row);
    });
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    runLogin(window, [&] {
        QCOMPARE(users(&window)->count(), 3);
        QCOMPARE(users(&window)->currentIndex(), 0);
    });
    // A remembered entry in range is taken.
    AppContext again;
    again.setHome(home.home());
    {
        auto data = home.open();
        const LayoutStore layouts(data->config());
        LayoutRow row = layouts.read("登录向导");
        row.setSlot(0, 1);
        layouts.write(row);
    }
    LoginWindow second(again, nullptr);
    // Index 1 is the first seeded user.
    runLogin(second, [&] { QCOMPARE(users(&second)->currentText(), QString("张三")); });
}

void TestLoginWindow::databaseChecks_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<int>("first");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("versionWindow");
    for (Engine engine : testEngines()) {
        const QByteArray e = engineName(engine).toLatin1();
        // first and value.size() pick the field: 21 and 5 for the kind marker, 26 and 8 for the
        // version.
        QTest::newRow(e + " wrong kind") << int(engine) << 21 << "ABCDE"
                                         << "【数据库版本】不正确，请重新登录" << false;
        QTest::newRow(e + " newer database")
            << int(engine) << 26 << "20170101"
            << "由于数据库已经升级，你的软件还是旧版与数据库不兼容，请升级软件至最新版本" << true;
        // An older version raises no tip; the login stamps it and is accepted.
        QTest::newRow(e + " older database") << int(engine) << 26 << "20120101"
                                             << "" << false;
    }
}

void TestLoginWindow::databaseChecks()
{
    QFETCH(int, engine);
    QFETCH(int, first);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(bool, versionWindow);
    AdminHome home{Engine(engine)};
    seedUsers(home, [&](DataModule& data) {
        ConfigurationString text = loadConfigurationString(data.main());
        text.setField(first, value.size(), value);
        saveConfigurationString(data.main(), text);
    });
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    bool versionWindowShown = false;
    // Only a newer database opens the version window, and it is given the login window as its
    // parent.
    window.setVersionWindow([&](QWidget* parent) {
        QCOMPARE(parent, &window);
        versionWindowShown = true;
    });
    ModalDriver driver;
    const int result = runLogin(window, [&] {
        choose(&window, "管理员", "");
        // The driver is armed only when a tip is expected.
        if (!message.isEmpty())
            driver.confirmTip();
        pressConfirm(&window);
    });
    QCOMPARE(versionWindowShown, versionWindow);
    if (message.isEmpty()) {
        QCOMPARE(result, int(QDialog::Accepted));
        // The older version has been replaced by the program's own stamp.
        QCOMPARE(loadConfigurationString(context.data()->main()).databaseVersion(), QString("20160506"));
        // The stamp puts the plain caption back.
        QCOMPARE(window.windowTitle(), QString("登录向导"));
        return;
    }
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(driver.tipTexts(), QStringList{message});
    QVERIFY(context.currentUserCode().isEmpty());
}

void TestLoginWindow::brokenConnectIni()
{
    AdminHome home{Engine::Sqlite};
    // The section header has no closing bracket; the tip must quote the bad text, and no data
    // module is adopted.
    writeTestFile(home.home().connectIni(), "[EMS\nTitle=x\n");
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    ModalDriver driver;
    driver.confirmTip();
    QCOMPARE(runLogin(window, {}), int(QDialog::Rejected));
    QCOMPARE(driver.tipTexts().size(), 1);
    QVERIFY(driver.tipTexts().first().contains("[EMS"));
    QVERIFY(!context.data());
}

void TestLoginWindow::lostDatabase()
{
    AdminHome home{Engine::Sqlite};
    seedUsers(home);
    // With the config database file gone, the login fails with its own tip before any user can be
    // chosen.
    QVERIFY(QFile::remove(home.home().configDatabaseFile()));
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    ModalDriver driver;
    driver.confirmTip();
    QCOMPARE(runLogin(window, {}), int(QDialog::Rejected));
    QCOMPARE(driver.tipTexts(), QStringList{"连接不到配置数据"});
    QVERIFY(!context.data());
}

void TestLoginWindow::keys()
{
    AdminHome home{Engine::Sqlite};
    seedUsers(home);
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    const int result = runLogin(window, [&] {
        // Keyboard shortcuts reach only the active window, so the test waits until it is
        // activated.
        window.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &window);
        users(&window)->setFocus();
        // Return in the user box moves focus to the password box without confirming.
        QTest::keyClick(users(&window)->lineEdit(), Qt::Key_Return);
        QVERIFY(password(&window)->hasFocus());
        QVERIFY(window.isVisible());
        choose(&window, "李四", "");
        // Ctrl+N confirms the login for the user chosen above.
        QTest::keyClick(password(&window), Qt::Key_N, Qt::ControlModifier);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(context.currentUserCode(), QString("00002"));

    AppContext other;
    other.setHome(home.home());
    LoginWindow second(other, nullptr);
    bool leftOpen = true;
    const int quit = runLogin(
        second,
        [&] {
            second.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &second);
            // Ctrl+Q quits, so the dialog is rejected and no user is set.
            QTest::keyClick(password(&second), Qt::Key_Q, Qt::ControlModifier);
        },
        &leftOpen);
    QCOMPARE(quit, int(QDialog::Rejected));
    QVERIFY(!leftOpen);
    QVERIFY(other.currentUserCode().isEmpty());
}

void TestLoginWindow::bannerPicture()
{
    AdminHome home{Engine::Sqlite};
    // The picture is as wide as the window; the pixel at (100, 30) must show its colour, which
    // proves the saved Login.bmp replaces the drawn default.
    QImage picture(431, 68, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    QVERIFY(picture.save(QDir(home.home().picturesDir()).filePath("Login.bmp"), "BMP"));
    AppContext context;
    context.setHome(home.home());
    LoginWindow window(context, nullptr);
    runLogin(window, [&] {
        const QPixmap shown = window.findChild<QLabel*>("Image1")->pixmap();
        QCOMPARE(shown.toImage().pixelColor(100, 30), QColor(10, 200, 30));
    });
}

QTEST_MAIN(TestLoginWindow)
#include "tst_login_window.moc"
