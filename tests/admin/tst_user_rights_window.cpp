/*
 * Drives UserRightsWindow as a user would, through its two grids, tab pages, buttons and modal
 * boxes. XM_Grid lists the users; choosing one fills StringGrid1 with that user's rights on the
 * current RightsTabs page. Space-bar ticks stay pending in the window's editor until the window
 * closes, while adding, deleting and changing a password act at once. ModalDriver answers the
 * tips, input box and staff picker the window opens, so no person is needed. The layout test
 * checks that size and column widths are saved and that a restored size is bounded by the parent.
 */
#include "admin/ui/user_rights_window.h"
#include "admin_fixture.h"
#include "engine_rows.h"
#include "grid_cells.h"
#include "modal_driver.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// These helpers find widgets by the object names the tests pin.
QTableView* userGrid(QWidget* window)
{
    return window->findChild<QTableView*>("XM_Grid");
}

QTableView* rightsGrid(QWidget* window)
{
    return window->findChild<QTableView*>("StringGrid1");
}

QTabWidget* tabs(QWidget* window)
{
    return window->findChild<QTabWidget*>("RightsTabs");
}

QPushButton* button(QWidget* window, const char* name)
{
    return window->findChild<QPushButton*>(name);
}

// Ticks or unticks one box as a user does: current cell, then the space bar.
void toggle(QWidget* window, int row, int column)
{
    // The grid takes focus first so the key press goes to it.
    QTableView* grid = rightsGrid(window);
    grid->setFocus();
    setCurrentCell(grid, row, column);
    QTest::keyClick(grid, Qt::Key_Space);
}

// Selects by the text in column 1; if two users shared a name, the last of them would end up
// current.
void selectUser(QWidget* window, const QString& name)
{
    QTableView* grid = userGrid(window);
    for (int r = 0; r < rowCount(grid); ++r)
        if (cellText(grid, r, 1) == name)
            setCurrentCell(grid, r, 1);
}

QString permissionsOf(const Database& main, const QString& code)
{
    return main.scalar("SELECT Permission FROM LoginUser WHERE ZYFLCode=?", {code}).toString();
}

} // namespace

class TestUserRightsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { PasswordHash::useMinimumLimitsForTests(true); }
    void showsUsersAndTabs_data() { addEngineRows(); }
    void showsUsersAndTabs();
    void tickingGives8G_data() { addEngineRows(); }
    void tickingGives8G();
    void administratorBoxesAreReadOnly();
    void deleteAsksAndKeepsPendingRights_data() { addEngineRows(); }
    void deleteAsksAndKeepsPendingRights();
    void passwordChangeKeepsPendingRights_data() { addEngineRows(); }
    void passwordChangeKeepsPendingRights();
    void cancelledPasswordChangesNothing();
    void layoutIsStoredAndClamped();
    void addLoginUserFromPicker();
    void addThroughTheStaffPicker();
};

void TestUserRightsWindow::showsUsersAndTabs()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    addStaff(context->data()->main(), "00001", "O'Brien", true, "pw");
    addStaff(context->data()->main(), "00002", "李四");
    UserRightsWindow window(*context, nullptr);
    window.show();
    QCOMPARE(window.objectName(), QString("Fyhqx"));
    QCOMPARE(window.windowTitle(), QString("用户权限"));
    QTableView* users = userGrid(&window);
    QCOMPARE(rowCount(users), 3);
    const QStringList headers{"行号", "职员名称", "密码", "级别"};
    // Column 0 is the row number, followed by the name, a masked password and the level.
    for (int c = 0; c < 4; ++c)
        QCOMPARE(headerText(users, c), headers.at(c));
    QCOMPARE(cellText(users, 0, 1), QString("管理员"));
    QCOMPARE(cellText(users, 0, 3), QString("高级"));
    QCOMPARE(cellText(users, 1, 1), QString("O'Brien"));
    // A set password shows as six asterisks; no password shows nothing.
    QCOMPARE(cellText(users, 1, 2), QString("******"));
    QCOMPARE(cellText(users, 2, 2), QString());
    QCOMPARE(cellText(users, 2, 3), QString("普通"));
    QCOMPARE(button(&window, "ZJ")->text(), QString("增 加(Z)"));
    QVERIFY(button(&window, "ZJ")->isEnabled());
    QCOMPARE(button(&window, "SC")->text(), QString("删除Del"));
    QCOMPARE(button(&window, "XGMM")->text(), QString("修改密码(M)"));
    QCOMPARE(button(&window, "TC")->text(), QString("退 出(C)"));

    QTabWidget* pages = tabs(&window);
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QString("基本资料"));
    QCOMPARE(pages->tabText(1), QString("快递管理"));
    QCOMPARE(pages->tabText(2), QString("系统设置"));
    QCOMPARE(pages->widget(2)->objectName(), QString("Tab3"));
    QTableView* rights = rightsGrid(&window);
    QCOMPARE(rowCount(rights), 3);
    QCOMPARE(cellText(rights, 2, 1), QString("其它资料"));
    // The header captions belong to the current rights row, so row 2 is made current before they
    // are read.
    setCurrentCell(rights, 2, 1);
    QCOMPARE(headerText(rights, 2), QString("查看"));
    QCOMPARE(headerText(rights, 5), QString("删除"));
    QCOMPARE(headerText(rights, 6), QString());
    // A box exists only where the row has a right.
    QVERIFY(cellHasCheckBox(rights, 2, 5));
    QVERIFY(!cellHasCheckBox(rights, 2, 6));
    pages->setCurrentIndex(1);
    // The 快递管理 page holds two rows.
    QCOMPARE(rowCount(rights), 2);
    // Another block starts at its first row, and the captions follow it.
    QCOMPARE(rights->currentIndex().row(), 0);
    QCOMPARE(headerText(rights, 2), QString("新增"));
    QCOMPARE(headerText(rights, 5), QString("调整"));
    QCOMPARE(headerText(rights, 6), QString());
    QCOMPARE(cellText(rights, 1, 1), QString("历史快递单"));
    pages->setCurrentIndex(2);
    // The system page holds eight rows, and the grid itself is moved into the current page's
    // widget.
    QCOMPARE(rowCount(rights), 8);
    QCOMPARE(cellText(rights, 7, 1), QString("系统重建"));
    QCOMPARE(rights->parentWidget(), pages->widget(2));
    window.close();
}

void TestUserRightsWindow::tickingGives8G()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    UserRightsWindow window(*context, nullptr);
    window.show();
    // Waiting until the window is active lets the key clicks reach the grid.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    selectUser(&window, "张三");
    // Grid columns are one more than the last argument of the editor's setRight, so columns 3 and
    // 7 on row 0 of page 0 are the same two ticks that give "8G" in the editor test.
    toggle(&window, 0, 3); // 新增
    toggle(&window, 0, 7); // 打印
    QCOMPARE(cellCheck(rightsGrid(&window), 0, 3), Qt::Checked);
    QCOMPARE(cellCheck(rightsGrid(&window), 0, 2), Qt::Unchecked);
    // Nothing is written before the window closes.
    QCOMPARE(permissionsOf(main, "00001"), newUserPermissions());
    // Another user and back: the ticks are still there.
    selectUser(&window, "管理员");
    selectUser(&window, "张三");
    QCOMPARE(cellCheck(rightsGrid(&window), 0, 7), Qt::Checked);
    // Closing with TC writes the pending ticks.
    button(&window, "TC")->click();
    QVERIFY(!window.isVisible());
    QCOMPARE(permissionsOf(main, "00001").left(2), QString("8G"));
    QCOMPARE(permissionsOf(main, "00001").mid(2), newUserPermissions().mid(2));
    // The tick landed as right 2 of 单位信息 under 基本, while right 1 stays off.
    QVERIFY(hasRight(permissionsOf(main, "00001"), "基本", "单位信息", 2));
    QVERIFY(!hasRight(permissionsOf(main, "00001"), "基本", "单位信息", 1));
}

void TestUserRightsWindow::administratorBoxesAreReadOnly()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    UserRightsWindow window(*context, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    selectUser(&window, "管理员");
    QTableView* rights = rightsGrid(&window);
    QCOMPARE(cellCheck(rights, 0, 2), Qt::Checked);
    // The administrator's boxes lack the user-checkable flag, so the space bar changes nothing.
    QVERIFY(!(cellFlags(rights, 0, 2) & Qt::ItemIsUserCheckable));
    toggle(&window, 0, 2);
    QCOMPARE(cellCheck(rights, 0, 2), Qt::Checked);
    // Even a programmatic change is put back.
    setCellCheck(rights, 0, 3, Qt::Unchecked);
    QCOMPARE(cellCheck(rights, 0, 3), Qt::Checked);
    // Neither the key nor the programmatic change leaves anything pending.
    QVERIFY(!window.editor().hasPendingRights());

    ModalDriver driver;
    driver.confirmTip();
    button(&window, "SC")->click();
    QCOMPARE(driver.tipTexts(), QStringList{"管理员不能删除"});
    // The refused delete leaves the one administrator row in place.
    QCOMPARE(rowCount(userGrid(&window)), 1);
    window.close();
}

void TestUserRightsWindow::deleteAsksAndKeepsPendingRights()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    addStaff(main, "00002", "王'五");
    UserRightsWindow window(*context, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    selectUser(&window, "张三");
    tabs(&window)->setCurrentIndex(2);
    // Page 2, row 1, column 2 is the editor's right 200, 2, 1, which is checked in the database at
    // the end.
    toggle(&window, 1, 2); // 用户权限 查看

    ModalDriver driver;
    selectUser(&window, "王'五");
    // The first click is answered No, so the user stays; the driver is then set to confirm for the
    // second try.
    driver.cancelTip();
    button(&window, "SC")->click();
    QCOMPARE(rowCount(userGrid(&window)), 3);
    driver.confirmTip();
    window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &window);
    userGrid(&window)->setFocus();
    // The Delete key on the user grid asks the same question as the SC button.
    QTest::keyClick(userGrid(&window), Qt::Key_Delete);
    QCOMPARE(driver.tipTexts(), (QStringList{"是否要删除【王'五】这个用户", "是否要删除【王'五】这个用户"}));
    QCOMPARE(driver.tipKinds(), (QStringList{"Question", "Question"}));
    QCOMPARE(rowCount(userGrid(&window)), 2);
    QVERIFY(!LoginUserStore(main).exists("00002"));
    QCOMPARE(logRows(main, "删除"), 1);

    selectUser(&window, "张三");
    // The pending tick for 张三 survives the delete and is written when the window closes.
    QCOMPARE(cellCheck(rightsGrid(&window), 1, 2), Qt::Checked);
    window.close();
    QVERIFY(rightGranted(permissionsOf(main, "00001"), 200, 2, 1));
}

void TestUserRightsWindow::passwordChangeKeepsPendingRights()
{
    QFETCH(int, engine);
    AdminHome home{Engine(engine)};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三");
    UserRightsWindow window(*context, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    selectUser(&window, "张三");
    tabs(&window)->setCurrentIndex(1);
    // Page 1, row 1, column 6 is the editor's right 100, 2, 5.
    toggle(&window, 1, 6); // 历史快递单 签收

    ModalDriver driver;
    // The lambda checks the input box and types the password; the box is then answered through its
    // QD button.
    driver.answer("QD", [](QWidget* box) {
        QCOMPARE(box->objectName(), QString("InputBox"));
        QCOMPARE(box->windowTitle(), QString("提示"));
        auto* edit = box->findChild<QLineEdit*>("Edit");
        QCOMPARE(edit->echoMode(), QLineEdit::Password);
        edit->setText("新'密码");
    });
    button(&window, "XGMM")->click();
    QVERIFY(driver.allAnswered());
    QCOMPARE(cellText(userGrid(&window), 1, 2), QString("******"));
    // After the change the same user stays selected and the pending tick is still shown.
    QCOMPARE(window.selectedUser(), 1);
    QCOMPARE(cellCheck(rightsGrid(&window), 1, 6), Qt::Checked);
    const QString stored =
        main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00001"}).toString();
    QVERIFY(PasswordHash::verify(stored, "新'密码"));
    QCOMPARE(logRows(main, "修改密码"), 1);
    window.close();
    QVERIFY(rightGranted(permissionsOf(main, "00001"), 100, 2, 5));
}

void TestUserRightsWindow::cancelledPasswordChangesNothing()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    const Database& main = context->data()->main();
    addStaff(main, "00001", "张三", true, "keep");
    UserRightsWindow window(*context, nullptr);
    window.show();
    selectUser(&window, "张三");
    ModalDriver driver;
    // Answering with TC cancels, so the typed text must be neither stored nor logged.
    driver.answer("TC", [](QWidget* box) { box->findChild<QLineEdit*>("Edit")->setText("typed"); });
    button(&window, "XGMM")->click();
    QVERIFY(driver.allAnswered());
    const QString stored =
        main.scalar("SELECT PassWord FROM LoginUser WHERE ZYFLCode=?", {"00001"}).toString();
    QVERIFY(PasswordHash::verify(stored, "keep"));
    QCOMPARE(logRows(main, "修改密码"), 0);
    window.close();
}

void TestUserRightsWindow::layoutIsStoredAndClamped()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    QWidget frame;
    // The frame is the parent whose size bounds the restored window.
    frame.resize(900, 500);
    {
        // The first window lives in its own scope, so it is closed and destroyed before the layout
        // is read.
        UserRightsWindow window(*context, &frame);
        window.show();
        window.resize(640, 400);
        userGrid(&window)->setColumnWidth(1, 150);
        rightsGrid(&window)->setColumnWidth(1, 133);
        window.close();
    }
    const LayoutStore layouts(context->data()->config());
    LayoutRow row = layouts.read("用户权限");
    QCOMPARE(row.width(), 640);
    QCOMPARE(row.height(), 400);
    QCOMPARE(row.slotInt(1), 150);
    // The user grid's column 1 is kept in slot 1 and the rights grid's column 1 in slot 41.
    QCOMPARE(row.slotInt(41), 133);
    // An oversized size is stored to test the bound on restore.
    row.setSize(2000, 2000);
    layouts.write(row);
    UserRightsWindow window(*context, &frame);
    window.show();
    // 2000 by 2000 comes back as 900 by 460, the frame's width and 40 less than its height, while
    // the column widths are restored as saved.
    QCOMPARE(window.size(), QSize(900, 460));
    QCOMPARE(userGrid(&window)->columnWidth(1), 150);
    QCOMPARE(rightsGrid(&window)->columnWidth(1), 133);
    window.close();
}

void TestUserRightsWindow::addLoginUserFromPicker()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    addStaff(context->data()->main(), "00005", "赵六", false);
    UserRightsWindow window(*context, nullptr);
    window.show();
    // addLoginUser is called directly, without the picker, and the new row becomes the selected
    // user.
    window.addLoginUser("ZY", "00005");
    QCOMPARE(rowCount(userGrid(&window)), 2);
    QCOMPARE(cellText(userGrid(&window), 1, 1), QString("赵六"));
    QCOMPARE(window.selectedUser(), 1);
    ModalDriver driver;
    driver.confirmTip();
    // A second add of the same code shows the refusal tip and adds no row.
    window.addLoginUser("ZY", "00005");
    QCOMPARE(driver.tipTexts(), QStringList{"该用户已经存在"});
    QCOMPARE(rowCount(userGrid(&window)), 2);
    window.close();
}

// 增 加(Z) opens the staff picker; choosing a sender there makes it a login user.
void TestUserRightsWindow::addThroughTheStaffPicker()
{
    AdminHome home{Engine::Sqlite};
    auto context = home.context();
    // One sender row in Ztype gives the picker something to list.
    context->data()->main().exec("INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1,PinYin) VALUES(?,?,?,?,?,?)",
                                 {"00000001", "00000000", 1, false, "王五", "ww"});
    UserRightsWindow window(*context, nullptr);
    window.show();
    ModalDriver driver;
    // The lambda makes 王五 current in the picker, which is then answered through its XZ button.
    driver.answer("XZ", [](QWidget* picker) {
        QCOMPARE(picker->objectName(), QString("FzyxxSL"));
        auto* grid = picker->findChild<QTableView*>("StringGrid1");
        QVERIFY(grid);
        QCOMPARE(grid->model()->index(0, 1).data().toString(), QString("王五"));
        grid->setCurrentIndex(grid->model()->index(0, 1));
    });
    QTest::mouseClick(button(&window, "ZJ"), Qt::LeftButton);
    // QTRY_VERIFY waits until the driver has answered the picker.
    QTRY_VERIFY(driver.allAnswered());
    // The context records that the picker was opened from "YHQX".
    QCOMPARE(context->openedFrom(), QString("YHQX"));
    QCOMPARE(context->data()
                 ->main()
                 .scalar("SELECT COUNT(*) FROM LoginUser WHERE ZYFLCode=?", {"00000001"})
                 .toInt(),
             1);
    QTableView* users = userGrid(&window);
    // The new user is appended as the last row with the level 普通.
    QCOMPARE(cellText(users, rowCount(users) - 1, 1), QString("王五"));
    QCOMPARE(cellText(users, rowCount(users) - 1, 3), QString("普通"));
}

QTEST_MAIN(TestUserRightsWindow)
#include "tst_user_rights_window.moc"
