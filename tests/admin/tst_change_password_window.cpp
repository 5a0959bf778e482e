/*
 * Drives the change-password window by filling its three password boxes and pressing its confirm
 * button on each test engine, then reads the stored LoginUser row to see which password now opens
 * the account. A ModalDriver answers the one tip each press raises and records its text. Each
 * outcome is judged by that tip, by whether the window stays shown, and by the stored value.
 * Separate cases check which boxes are emptied after a wrong old password or a mismatch, and the
 * fixed design of labels, buttons and echo modes.
 */
#include "admin/ui/change_password_window.h"
#include "admin_fixture.h"
#include "engine_rows.h"
#include "modal_driver.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Returns null when no line edit has that object name.
QLineEdit* box(QWidget* window, const char* name)
{
    return window->findChild<QLineEdit*>(name);
}

// Reads the raw PassWord column for one staff code; callers check it through PasswordHash::verify
// instead of comparing text.
QString storedPassword(const Database& main, const QString& code)
{
    return main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {code}).toString();
}

} // namespace

class TestChangePasswordWindow : public QObject
{
    Q_OBJECT

private slots:
    // Set before any row runs, so every password made or checked below uses the limits meant for
    // tests.
    void initTestCase() { PasswordHash::useMinimumLimitsForTests(true); }
    void change_data();
    void change();
    void wrongOldPasswordEmptiesOnlyIt();
    void mismatchEmptiesBothNewBoxes();
    void design();
};

void TestChangePasswordWindow::change_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typedOld");
    QTest::addColumn<QString>("typedNew");
    QTest::addColumn<QString>("typedAgain");
    QTest::addColumn<QString>("message");
    // The failing rows expect the old password "old" to still work; the passing rows expect the
    // typed new one.
    QTest::addColumn<QString>("effective"); // the password that opens the account afterwards
    for (Engine engine : testEngines()) {
        const QByteArray e = engineName(engine).toLatin1();
        // The apostrophe in n'ew checks that a password containing a quote is stored and still
        // verifies afterwards.
        QTest::newRow(e + " changed") << int(engine) << "old"
                                      << "old"
                                      << "n'ew"
                                      << "n'ew"
                                      << "密码修改成功,请记住新密码"
                                      << "n'ew";
        // An empty new password is accepted, and the stored column must then be empty too.
        QTest::newRow(e + " empty new password") << int(engine) << "old"
                                                 << "old"
                                                 << ""
                                                 << ""
                                                 << "密码修改成功,请记住新密码"
                                                 << "";
        // An account with no password accepts an empty old password.
        QTest::newRow(e + " from no password") << int(engine) << ""
                                               << ""
                                               << "x"
                                               << "x"
                                               << "密码修改成功,请记住新密码"
                                               << "x";
        // The typed old password differs from the stored one only in case, so the old-password
        // check must be case-sensitive for this row to fail.
        QTest::newRow(e + " wrong old") << int(engine) << "old"
                                        << "Old"
                                        << "x"
                                        << "x"
                                        << "旧密码不正确"
                                        << "old";
        QTest::newRow(e + " mismatch") << int(engine) << "old"
                                       << "old"
                                       << "x"
                                       << "y"
                                       << "确认密码与新密码不相符"
                                       << "old";
    }
}

void TestChangePasswordWindow::change()
{
    QFETCH(int, engine);
    QFETCH(QString, current);
    QFETCH(QString, typedOld);
    QFETCH(QString, typedNew);
    QFETCH(QString, typedAgain);
    QFETCH(QString, message);
    QFETCH(QString, effective);
    AdminHome home{Engine(engine)};
    auto context = home.context("00001", "张三");
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三", true, current);
    ChangePasswordWindow window(*context, nullptr);
    window.show();
    box(&window, "JMM")->setText(typedOld);
    box(&window, "XMM")->setText(typedNew);
    box(&window, "QRMM")->setText(typedAgain);
    // The tip is modal, so the driver is armed before the click that raises it.
    ModalDriver driver;
    driver.confirmTip();
    window.findChild<QPushButton*>("QD")->click();
    QCOMPARE(driver.tipTexts(), QStringList{message});
    // Only the success tip closes the window; both failure tips leave it shown for another try.
    QCOMPARE(window.isVisible(), message != "密码修改成功,请记住新密码");
    const QString stored = storedPassword(main, "00001");
    QVERIFY(PasswordHash::verify(stored, effective));
    // An empty effective password must leave the column empty, and any other password must leave
    // it non-empty.
    QCOMPARE(stored.isEmpty(), effective.isEmpty());
    // Only the logged-in user's row changes; no log row is written.
    QVERIFY(PasswordHash::verify(storedPassword(main, "00000"), ""));
    QCOMPARE(main.scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
    window.close();
}

void TestChangePasswordWindow::wrongOldPasswordEmptiesOnlyIt()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context("00001", "张三");
    addStaff(context->data()->main(), "00001", "张三", true, "old");
    ChangePasswordWindow window(*context, nullptr);
    window.show();
    box(&window, "JMM")->setText("bad");
    box(&window, "XMM")->setText("n1");
    box(&window, "QRMM")->setText("n1");
    ModalDriver driver;
    driver.confirmTip();
    window.findChild<QPushButton*>("QD")->click();
    // After a wrong old password, only the old-password box is emptied and both new boxes keep
    // their text.
    QCOMPARE(box(&window, "JMM")->text(), QString());
    QCOMPARE(box(&window, "XMM")->text(), QString("n1"));
    QCOMPARE(box(&window, "QRMM")->text(), QString("n1"));
    QVERIFY(window.isVisible());
    window.close();
}

void TestChangePasswordWindow::mismatchEmptiesBothNewBoxes()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context("00001", "张三");
    addStaff(context->data()->main(), "00001", "张三", true, "old");
    ChangePasswordWindow window(*context, nullptr);
    window.show();
    box(&window, "JMM")->setText("old");
    box(&window, "XMM")->setText("n1");
    box(&window, "QRMM")->setText("n2");
    ModalDriver driver;
    driver.confirmTip();
    window.findChild<QPushButton*>("QD")->click();
    QCOMPARE(box(&window, "JMM")->text(), QString("old"));
    // After a mismatch, the old password stays and both new-password boxes are emptied.
    QCOMPARE(box(&window, "XMM")->text(), QString());
    QCOMPARE(box(&window, "QRMM")->text(), QString());
    QVERIFY(window.isVisible());
    window.close();
}

void TestChangePasswordWindow::design()
{
    AdminHome home{Engine::Sqlite};
    // A context with no staff row is enough here, because only the layout is checked.
    auto context = home.context();
    ChangePasswordWindow window(*context, nullptr);
    window.show();
    QCOMPARE(window.objectName(), QString("Fxgmm"));
    QCOMPARE(window.windowTitle(), QString("修改密码"));
    QCOMPARE(window.findChild<QLabel*>("BT")->text(), QString("修改密码"));
    QVERIFY(window.findChild<QGroupBox*>("GroupBox1"));
    QCOMPARE(window.findChild<QLabel*>("JMML")->text(), QString("旧 密 码"));
    QCOMPARE(window.findChild<QLabel*>("XMML")->text(), QString("新 密 码"));
    QCOMPARE(window.findChild<QLabel*>("QRMML")->text(), QString("确认密码"));
    for (const char* name : {"JMM", "XMM", "QRMM"})
        QCOMPARE(box(&window, name)->echoMode(), QLineEdit::Password);
    QCOMPARE(window.findChild<QPushButton*>("QD")->text(), QString("确 定(O)"));
    QCOMPARE(window.findChild<QPushButton*>("TC")->text(), QString("退 出(C)"));
    // The confirm button sits 163 pixels left of the window's right edge, so its x follows the
    // window width.
    QCOMPARE(window.findChild<QPushButton*>("QD")->x(), window.width() - 163);
    // The quit button closes the window without raising any tip, so no driver is armed.
    window.findChild<QPushButton*>("TC")->click();
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestChangePasswordWindow)
#include "tst_change_password_window.moc"
