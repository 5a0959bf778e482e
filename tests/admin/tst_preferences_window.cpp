/*
 * Exercises the user preferences: UserPreferences::apply writes a days digit and a two-digit
 * margin into the first three positions of the configuration string, and PreferencesWindow loads
 * those fields, saves through its QD button, logs the new string and refreshes the context's copy.
 * Bad input is refused with a tip and leaves both the database and the log untouched, and Ctrl+Q
 * closes without saving. The design test pins the names, captions, sizes and geometry the window
 * must keep.
 */
#include "admin/ui/preferences_window.h"
#include "admin/user_preferences.h"
#include "admin_fixture.h"
#include "common/screen_metrics.h"
#include "db/configuration_store.h"
#include "engine_rows.h"
#include "modal_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestPreferencesWindow : public QObject
{
    Q_OBJECT

private slots:
    void apply_data();
    void apply();
    void windowSavesAndLogs_data();
    void windowSavesAndLogs();
    void badMarginIsRefused();
    void quitSavesNothing();
    void design();
};

void TestPreferencesWindow::apply_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("margin");
    // After a good apply, "stored" holds the expected first three characters; after a refusal it
    // holds the exact refusal text.
    QTest::addColumn<QString>("stored"); // positions 1-3, or the message
    QTest::addColumn<int>("adjust");
    // Margin 5 is padded to "05"; the adjust column is the margin minus 50, so 5 gives -45, 50
    // gives 0 and 99 gives 49.
    QTest::newRow("5 becomes 05") << "3"
                                  << "5"
                                  << "305" << -45;
    QTest::newRow("50 leaves layouts") << "7"
                                       << "50"
                                       << "750" << 0;
    // Empty fields are stored as zeros, giving "000", and a margin of 0 gives an adjust of -50.
    QTest::newRow("both empty") << ""
                                << ""
                                << "000" << -50;
    QTest::newRow("0 switches the reminder off") << "0"
                                                 << "99"
                                                 << "099" << 49;
    // Blanks around the values are trimmed before storing: " 4" and " 7 " become "407".
    QTest::newRow("blanks around") << " 4"
                                   << " 7 "
                                   << "407" << -43;
    // Letters and a minus sign get the margin message; a non-digit days value gets its own
    // message.
    QTest::newRow("letters") << "1"
                             << "a5"
                             << "边距微调只能为0到99的数字" << 0;
    QTest::newRow("negative") << "1"
                              << "-5"
                              << "边距微调只能为0到99的数字" << 0;
    QTest::newRow("days not a digit") << "x"
                                      << "50"
                                      << "自动备份天数只能为0到9的数字" << 0;
}

void TestPreferencesWindow::apply()
{
    QFETCH(QString, days);
    QFETCH(QString, margin);
    QFETCH(QString, stored);
    QFETCH(int, adjust);
    // Everything after the first three characters is filler; the test only checks that apply
    // leaves it alone.
    const QString original = "750" + QString(17, ' ') + "KDDDY20160506" + "20261231";
    ConfigurationString text(original);
    const QString refusal = UserPreferences::apply(text, days, margin);
    // A refusal must leave the text exactly as it was, so nothing is half-written.
    if (!refusal.isEmpty()) {
        QCOMPARE(refusal, stored);
        QCOMPARE(text.text(), original);
        return;
    }
    QCOMPARE(text.text().left(3), stored);
    QCOMPARE(text.text().mid(3), original.mid(3));
    // layoutMargin reads the stored margin back, and layoutMarginAdjust turns it into the signed
    // value of the adjust column.
    QCOMPARE(layoutMarginAdjust(text.layoutMargin()), adjust);
}

void TestPreferencesWindow::windowSavesAndLogs_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("margin");
    QTest::addColumn<QString>("stored");
    // Each engine from testEngines gets its own pair of rows, so the save path runs against every
    // database backend the tests use.
    for (Engine engine : testEngines()) {
        const QByteArray e = engineName(engine).toLatin1();
        QTest::newRow(e + " 5 becomes 05") << int(engine) << "2"
                                           << "5"
                                           << "205";
        QTest::newRow(e + " emptied") << int(engine) << ""
                                      << ""
                                      << "000";
    }
}

void TestPreferencesWindow::windowSavesAndLogs()
{
    QFETCH(int, engine);
    QFETCH(QString, days);
    QFETCH(QString, margin);
    QFETCH(QString, stored);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    const QString before = loadConfigurationString(main).text();
    PreferencesWindow window(*context, nullptr);
    window.show();
    auto* daysBox = window.findChild<QLineEdit*>("ZDBFTS");
    auto* marginBox = window.findChild<QLineEdit*>("BJWT");
    // The boxes open with the stored values: position 1 for the days, positions 2 and 3 for the
    // margin.
    QCOMPARE(daysBox->text(), before.left(1));
    QCOMPARE(marginBox->text(), before.mid(1, 2));
    daysBox->setText(days);
    marginBox->setText(margin);
    window.findChild<QPushButton*>("QD")->click();
    // A good save closes the dialog as Accepted.
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Accepted));

    const QString after = loadConfigurationString(main).text();
    QCOMPARE(after.left(3), stored);
    QCOMPARE(after.mid(3), before.mid(3));
    // The context's cached configuration must equal what was written, so later readers see the new
    // values without reloading.
    QCOMPARE(context->configuration().text(), after);
    // The log row splits the saved string into three 40-character pieces across Val1 to Val3.
    QSqlQuery q = main.query("SELECT HeadName,BillName,Val1,Val2,Val3,CZFLCode FROM CaZuLog");
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("系统"));
    QCOMPARE(q.value(1).toString(), QString("用户配置"));
    QCOMPARE(q.value(2).toString(), after.mid(0, 40));
    QCOMPARE(q.value(3).toString(), after.mid(40, 40));
    QCOMPARE(q.value(4).toString(), after.mid(80, 40));
    QCOMPARE(q.value(5).toString(), QString("00000"));
}

void TestPreferencesWindow::badMarginIsRefused()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    const QString before = loadConfigurationString(context->data()->main()).text();
    PreferencesWindow window(*context, nullptr);
    window.show();
    window.findChild<QLineEdit*>("BJWT")->setText("5x");
    ModalDriver driver;
    // The driver is told to confirm before the click, because the click opens the modal tip.
    driver.confirmTip();
    window.findChild<QPushButton*>("QD")->click();
    QCOMPARE(driver.tipTexts(), QStringList{"边距微调只能为0到99的数字"});
    // After a refusal the window stays open so the value can be corrected.
    QVERIFY(window.isVisible());
    QCOMPARE(loadConfigurationString(context->data()->main()).text(), before);
    // No log row holds the unchanged string, so the refused save logged nothing.
    QCOMPARE(logRows(context->data()->main(), before.left(40)), 0);
    // The days box takes one digit and nothing else.
    auto* days = window.findChild<QLineEdit*>("ZDBFTS");
    days->clear();
    // The days box drops the letter and keeps the digit.
    QTest::keyClicks(days, "a9");
    QCOMPARE(days->text(), QString("9"));
    window.close();
}

void TestPreferencesWindow::quitSavesNothing()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    const QString before = loadConfigurationString(context->data()->main()).text();
    PreferencesWindow window(*context, nullptr);
    window.show();
    window.findChild<QLineEdit*>("BJWT")->setText("10");
    // A window shortcut only fires in the active window, so the test waits until this one is
    // active.
    window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    QTest::keyClick(window.findChild<QLineEdit*>("BJWT"), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QCOMPARE(loadConfigurationString(context->data()->main()).text(), before);
    // Ctrl+Q writes neither the configuration nor a log row, even after an edit.
    QCOMPARE(context->data()->main().scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
}

void TestPreferencesWindow::design()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    PreferencesWindow window(*context, nullptr);
    window.show();
    QCOMPARE(window.objectName(), QString("Fyhpz"));
    QCOMPARE(window.windowTitle(), QString("用户配置"));
    QCOMPARE(window.size(), QSize(379, 406));
    QCOMPARE(window.findChild<QLabel*>("BT")->text(), QString("用户配置"));
    QCOMPARE(window.findChild<QLabel*>("DWL")->text(), QString("自动备份天数(0..9)"));
    QCOMPARE(window.findChild<QLabel*>("Label9")->text(), QString("边距微调(0..99)"));
    QCOMPARE(window.findChild<QTabWidget*>()->tabText(0), QString("系统配置"));
    QCOMPARE(window.findChild<QWidget*>("Tab1")->parentWidget()->parentWidget(),
             window.findChild<QTabWidget*>());
    QCOMPARE(window.findChild<QLineEdit*>("ZDBFTS")->maxLength(), 1);
    QCOMPARE(window.findChild<QLineEdit*>("BJWT")->maxLength(), 2);
    const auto* confirm = window.findChild<QPushButton*>("QD");
    QCOMPARE(confirm->text(), QString("确 定(O)"));
    QCOMPARE(window.findChild<QPushButton*>("TC")->text(), QString("退 出(C)"));
    // The confirm button sits 163 pixels from the right edge, and the exit button follows 72
    // pixels later: its 71-pixel width plus one.
    QCOMPARE(confirm->geometry(), QRect(379 - 163, 10, 71, 23));
    QCOMPARE(window.findChild<QPushButton*>("TC")->x(), 379 - 163 + 72);
    // DownPanel fills the bottom 40 pixels, since 366 plus 40 is the window height of 406.
    QCOMPARE(window.findChild<QWidget*>("DownPanel")->geometry(), QRect(0, 366, 379, 40));
    window.close();
}

QTEST_MAIN(TestPreferencesWindow)
#include "tst_preferences_window.moc"
