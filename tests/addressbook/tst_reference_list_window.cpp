/*
 * Drives the reference list window, the reference item dialog and the district dialog inside a
 * MainWindow. The window runs on an administrator context in a temporary home directory. init
 * builds a fresh directory, context and frame for every test, and cleanup tears them down. Widgets
 * are found by object name. ModalDriver is armed before a click that raises a tip, answers it and
 * records its text, and QTRY_VERIFY waits until it has been answered. Results are checked both in
 * the widgets and in the main database.
 */
#include "address_book_fixture.h"
#include "addressbook/ui/district_dialog.h"
#include "addressbook/ui/reference_item_dialog.h"
#include "addressbook/ui/reference_list_window.h"
#include "administrator_context.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/data_module.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/permission_string.h"
#include "shell/ui/main_window.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

class TestReferenceListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void addsChangesAndDeletesItems();
    void searchDisablesButtonsUntilAListIsChosen();
    void districtDialogAddsAndDeletes();

private:
    // The main database behind the context, used to clear tables and count rows.
    const Database& main() const { return m_context->data()->main(); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_frame;
};

void TestReferenceListWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const AppHome home(m_dir->path());
    m_context = administratorContext(home);
    QVERIFY(m_context);
    m_frame = std::make_unique<MainWindow>(*m_context);
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TestReferenceListWindow::cleanup()
{
    // Reset in reverse order of creation: the frame before the context it was built on, and the
    // directory last.
    m_frame.reset();
    m_context.reset();
    m_dir.reset();
}

void TestReferenceListWindow::addsChangesAndDeletesItems()
{
    // Emptying Qtype makes the grid hold only the rows added here.
    main().exec("DELETE FROM Qtype");
    auto* w = new ReferenceListWindow(*m_context, m_frame.get());
    w->open();
    QCOMPARE(w->objectName(), QString("Fqtxx"));
    w->chooseList("国家");
    auto* grid = w->findChild<QTableView*>("StringGrid1");
    // Column 1's header names the chosen list.
    QCOMPARE(grid->model()->headerData(1, Qt::Horizontal).toString(), QString("国家列表"));
    ReferenceItemDialog add(EditMode::Add, w->listName(), w->currentItem(), *m_context, w);
    // Every save reloads the window with the saved item selected.
    connect(&add, &ReferenceItemDialog::saved, w, [w](const QString& item) { w->reload(item); });
    add.show();
    add.findChild<QLineEdit*>("DW1")->setText("中国");
    QTest::keyClick(add.findChild<QLineEdit*>("DW1"), Qt::Key_Return);
    // Return saved 中国 and cleared the box for the next entry, which is why the repeat below is
    // refused.
    QCOMPARE(add.findChild<QLineEdit*>("DW1")->text(), QString());
    add.findChild<QLineEdit*>("DW1")->setText("中国");
    ModalDriver driver;
    // The driver must be armed before the click, because the tip is modal.
    driver.confirmTip();
    add.findChild<QPushButton*>("QD")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"已经存在相同【资料名称】"});
    add.findChild<QLineEdit*>("DW1")->setText("日本");
    add.findChild<QPushButton*>("QD")->click();
    add.close();
    // 日本 lands in row 1, after 中国, and becomes the current item.
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QString("日本"));
    QCOMPARE(w->currentItem(), QString("日本"));

    ReferenceItemDialog change(EditMode::Change, w->listName(), w->currentItem(), *m_context, w);
    connect(&change, &ReferenceItemDialog::saved, w, [w](const QString& item) { w->reload(item); });
    change.show();
    QCOMPARE(change.findChild<QLineEdit*>("DW1")->text(), QString("日本"));
    change.findChild<QLineEdit*>("DW1")->setText("韩国");
    change.findChild<QPushButton*>("QD")->click();
    // In change mode the dialog closes after a successful save.
    QVERIFY(!change.isVisible());
    QCOMPARE(rowCount(main(), "Qtype", "DataType=? AND QT1=?", {"国家", "韩国"}), 1);

    driver.confirmTip();
    // SC removes the current item, 韩国, once the tip is confirmed, leaving 中国 and one delete log
    // row.
    w->findChild<QPushButton*>("SC")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("数据删除后不能恢复，请确认删除"));
    QCOMPARE(rowCount(main(), "Qtype", "DataType=?", {"国家"}), 1);
    QCOMPARE(rowCount(main(), "CaZuLog", "BillName=? AND Val1=?", {"其它资料", "删除"}), 1);
}

void TestReferenceListWindow::searchDisablesButtonsUntilAListIsChosen()
{
    auto* w = new ReferenceListWindow(*m_context, m_frame.get());
    w->open();
    w->chooseList("物品内容");
    // Typing a search term disables the four buttons until a list is chosen again.
    QTest::keyClicks(w->findChild<QLineEdit*>("CX_Edit"), "x");
    for (const char* name : {"ZJ", "XG", "SC", "TC"})
        QVERIFY2(!w->findChild<QPushButton*>(name)->isEnabled(), name);
    w->chooseList("备注");
    for (const char* name : {"ZJ", "XG", "SC", "TC"})
        QVERIFY2(w->findChild<QPushButton*>(name)->isEnabled(), name);
}

void TestReferenceListWindow::districtDialogAddsAndDeletes()
{
    main().exec("DELETE FROM DisTrict");
    DistrictDialog dialog(*m_context, m_frame.get());
    dialog.show();
    auto* provinces = dialog.findChild<QListWidget*>("ListBox1");
    auto* cities = dialog.findChild<QListWidget*>("ListBox2");
    ModalDriver driver;
    driver.confirmTip();
    dialog.findChild<QPlainTextEdit*>("Memo2")->setPlainText("杭州市");
    // Button3 adds the Memo2 text as a city, and with no province chosen it is refused with a tip.
    dialog.findChild<QPushButton*>("Button3")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("请先选择[省/直辖市]"));
    dialog.findChild<QPlainTextEdit*>("Memo1")->setPlainText("浙江省");
    dialog.findChild<QPushButton*>("Button1")->click();
    QCOMPARE(provinces->count(), 1);
    provinces->setCurrentRow(0);
    // The new province shows its placeholder city as one empty entry.
    QCOMPARE(cities->count(), 1);
    QCOMPARE(cities->item(0)->text(), QString());
    // Memo2 still holds 杭州市, which replaces the placeholder, so the count stays at 1.
    dialog.findChild<QPushButton*>("Button3")->click();
    QCOMPARE(cities->count(), 1);
    QCOMPARE(cities->item(0)->text(), QString("杭州市"));
    dialog.findChild<QPlainTextEdit*>("Memo1")->setPlainText("浙江省");
    driver.confirmTip();
    dialog.findChild<QPushButton*>("Button1")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("浙江省已存在"));
    driver.confirmTip();
    provinces->setCurrentRow(0);
    // Button2 deletes the chosen province after its confirmation, removing every DisTrict row.
    dialog.findChild<QPushButton*>("Button2")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("删除省/直辖市[浙江省],将删除下级所有资料,您确认要删除吗?"));
    QCOMPARE(provinces->count(), 0);
    QCOMPARE(rowCount(main(), "DisTrict"), 0);
}

QTEST_MAIN(TestReferenceListWindow)
#include "tst_reference_list_window.moc"
