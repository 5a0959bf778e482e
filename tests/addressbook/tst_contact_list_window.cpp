/*
 * Qt Test cases that drive the contact list window, the contact editor, the move dialog and the
 * contact picker through their widgets, and check both what the widgets show and what lands in the
 * main database. init gives every test a fresh temporary directory, an administrator context and a
 * shown main window, and cleanup destroys them in reverse order. seedTree writes a small tree of
 * groups and contacts, and openList opens a list window inside the main window. ModalDriver
 * answers message boxes and modal dialogs that are queued before the click that raises them; each
 * such test then waits with QTRY_VERIFY(driver.allAnswered()). Widgets are found by their object
 * names, so renaming one in the UI breaks these lookups.
 */
#include "address_book_fixture.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_table.h"
#include "addressbook/ui/contact_editor.h"
#include "addressbook/ui/contact_list_model.h"
#include "addressbook/ui/contact_list_window.h"
#include "addressbook/ui/contact_picker.h"
#include "addressbook/ui/move_dialog.h"
#include "admin/ui/user_rights_window.h"
#include "administrator_context.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "common/delphi_color.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/main_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

namespace {

// The listing in the list window and in the picker is always the QTableView named StringGrid1.
// findChild returns null when no widget has that name.
QTableView* grid(QWidget* w)
{
    return w->findChild<QTableView*>("StringGrid1");
}

QPushButton* button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(name);
}

// Reads the display text of a cell through the grid's model. Tests rely on a row past the end
// reading as an empty string, for example to show that a search left only two rows.
QString cell(QWidget* w, int row, int column)
{
    return grid(w)->model()->index(row, column).data().toString();
}

// Editor fields are named DW1, DW2 and so on. A line edit takes the text and a combo box takes it
// as its current text. A field of any other type is left unchanged.
void setField(QWidget* editor, int n, const QString& text)
{
    QWidget* field = editor->findChild<QWidget*>(QStringLiteral("DW%1").arg(n));
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        combo->setCurrentText(text);
    }
}

// Reads back what setField or typing put in a field. A widget that is neither a line edit nor a
// combo box is read as a QPlainTextEdit.
QString fieldText(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

} // namespace

// Each private slot is one test, and a matching _data slot runs it once for every row it adds.
// Every test starts from the empty database that init creates, and most seed it through seedTree
// or insertContact.
class TestContactListWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsGroupWithMarksAndPath_data();
    void showsGroupWithMarksAndPath();
    void searchListsAcrossGroupsAndDisablesButtons();
    void commonSearchTextGetsItsWholeCount_data();
    void commonSearchTextGetsItsWholeCount();
    void deleteAsksAndEmptiesGroup();
    void deleteRefusedForGroup();
    void deleteOfQuickSaveGroupExplainedBeforeAsking();
    void saveOrderStoresDraggedOrder();
    void editorAddsAndRefusesDuplicates();
    void editorRefusesEmptyNameAndShowsPinyin();
    void editorChangesAndClassifies();
    void editorCascadesDistricts();
    void editorEnterMovesFromEveryField_data();
    void editorEnterMovesFromEveryField();
    void moveAsksForTicksThenMoves();
    void rightsDisableButtons();
    void layoutIsRestored();
    void buttonsStayApartInTheSmallestWindow();
    void pickerWalksPathAndHandsToRightsWindow();
    void pickerSearchDisablesAddAndBack();
    void longListIsCountedAndCtrlEndReachesItsLastRow();
    void contactsSavedElsewhereAppear();
    void firstColumnsStayWhenScrollingSideways_data();
    void firstColumnsStayWhenScrollingSideways();

private:
    // The window is parented to the main frame, which owns it. The frame's destruction in cleanup
    // also destroys every list window a test opened.
    ContactListWindow* openList(ContactKind kind = ContactKind::Recipient);
    const Database& main() const { return m_context->data()->main(); }
    void seedTree(ContactKind kind = ContactKind::Recipient);

    // The context is built from a home in this directory, and the frame is built from the context.
    // cleanup therefore resets the frame first and the directory last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_frame;
};

void TestContactListWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const AppHome home(m_dir->path());
    // administratorContext returns null when it cannot build a context. QVERIFY then ends the test
    // before the frame is built.
    m_context = administratorContext(home);
    QVERIFY(m_context);
    m_frame = std::make_unique<MainWindow>(*m_context);
    m_frame->resize(1100, 700);
    m_frame->show();
    // Key clicks, focus and geometry checks need a window the platform has actually shown.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
}

void TestContactListWindow::cleanup()
{
    m_frame.reset();
    m_context.reset();
    m_dir.reset();
}

// Three levels: 北京客户 (group) > 朝阳 (group) > 张三, 李四; plus 王五 at the top.
void TestContactListWindow::seedTree(ContactKind kind)
{
    // Group codes are 16 characters, and a member's code is its group's code plus 8 more.
    // "00000000" as the parent puts a row at the top level. In order, the arguments after the
    // parent are the position (stored as PaLi), the group flag, the name, the pinyin code and,
    // optionally, the company (DW2).
    const QString g1 = "0000000000000001";
    const QString g2 = g1 + "00000001";
    insertContact(main(), kind, g1, "00000000", 1, true, "北京客户", "bjkh");
    insertContact(main(), kind, "0000000000000002", "00000000", 2, false, "王五", "ww", "五金店");
    insertContact(main(), kind, g2, g1, 0, true, "朝阳", "cy");
    insertContact(main(), kind, g2 + "00000001", g2, 1, false, "张三", "zs", "张氏公司");
    insertContact(main(), kind, g2 + "00000002", g2, 2, false, "李四", "ls");
}

ContactListWindow* TestContactListWindow::openList(ContactKind kind)
{
    auto* window = new ContactListWindow(kind, *m_context, m_frame.get());
    window->open();
    return window;
}

// Every check runs for recipients and for senders, because both kinds share the window but differ
// in object name, title and the header of column 3.
void TestContactListWindow::showsGroupWithMarksAndPath_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("recipients") << int(ContactKind::Recipient);
    QTest::newRow("senders") << int(ContactKind::Sender);
}

void TestContactListWindow::showsGroupWithMarksAndPath()
{
    QFETCH(int, kind);
    const ContactKind k = ContactKind(kind);
    seedTree(k);
    ContactListWindow* w = openList(k);
    QCOMPARE(w->objectName(), k == ContactKind::Recipient ? QString("Fdwxx") : QString("Fzyxx"));
    QCOMPARE(w->windowTitle(), ContactTable::of(k).title());
    // There are 19 columns. Column 18 is the tick column that the move button reads.
    QCOMPARE(grid(w)->model()->columnCount(), 19);
    QCOMPARE(grid(w)->model()->headerData(3, Qt::Horizontal).toString(),
             k == ContactKind::Recipient ? QString("目的站") : QString("始发站"));
    QCOMPARE(grid(w)->model()->headerData(18, Qt::Horizontal).toString(), QString("搬迁"));
    // A group row has a number with "->" after it. A plain contact has only its number.
    QCOMPARE(cell(w, 0, 0), QString("1->"));
    QCOMPARE(cell(w, 1, 0), QString("2"));
    QCOMPARE(cell(w, 1, 1), QString("王五"));
    // There are 18 search fields. Index 16 searches the pinyin code, and other tests use that
    // index.
    QCOMPARE(w->findChild<QComboBox*>("CX_CBox")->count(), 18);
    QCOMPARE(w->findChild<QComboBox*>("CX_CBox")->itemText(16), QString("按【拼音码】查询"));
    QTreeWidget* tree = w->findChild<QTreeWidget*>("TreeView1");
    QCOMPARE(tree->topLevelItem(0)->text(0), ContactTable::of(k).rootName());
    // The tree has the kind's root item, then 北京客户 under it, then 朝阳 under that.
    QCOMPARE(tree->topLevelItem(0)->child(0)->child(0)->text(0), QString("朝阳"));
    // The group row shows 子 类 in 分 类's place; Enter opens it.
    QVERIFY(button(w, "ZL")->isVisible());
    QVERIFY(!button(w, "FL")->isVisible());
    QCOMPARE(button(w, "TC")->text(), QString("退 出(Q)"));
    // Return on a group row enters the group. The group becomes current, the path field shows its
    // name, and the quit button turns into a back button.
    QTest::keyClick(grid(w), Qt::Key_Return);
    QCOMPARE(w->currentGroup(), QString("0000000000000001"));
    QCOMPARE(w->findChild<QLineEdit*>("FLLJ")->text(), QString("北京客户"));
    QCOMPARE(button(w, "TC")->text(), QString("返 回(Q)"));
    // Inside 北京客户 the current row is the group 朝阳, so ZL enters it. Row 1 is then 李四, which has
    // position 2.
    button(w, "ZL")->click();
    QCOMPARE(w->findChild<QLineEdit*>("FLLJ")->text(), QString("北京客户\\朝阳"));
    QCOMPARE(cell(w, 1, 1), QString("李四"));
    // The current row is now a plain contact, so FL replaces ZL.
    QVERIFY(button(w, "FL")->isVisible());
    // Back twice: each time the group we came from is current.
    button(w, "TC")->click();
    QCOMPARE(w->currentKey(), QString("000000000000000100000001"));
    button(w, "TC")->click();
    QCOMPARE(w->currentGroup(), QString("00000000"));
    QCOMPARE(w->currentKey(), QString("0000000000000001"));
    // Band colour on the first row, the window colour on the second (not current).
    w->selectRow(1);
    QCOMPARE(grid(w)->model()->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(),
             fromDelphiColor(colors::kBand));
    QVERIFY(grid(w)->model()->index(0, 2).data(Qt::BackgroundRole) !=
            grid(w)->model()->index(1, 2).data(Qt::BackgroundRole));
}

void TestContactListWindow::searchListsAcrossGroupsAndDisablesButtons()
{
    seedTree();
    ContactListWindow* w = openList();
    auto* field = w->findChild<QComboBox*>("CX_CBox");
    // Index 16 searches pinyin, so "s" matches zs and ls by substring. The groups bjkh and cy
    // never appear.
    field->setCurrentIndex(16);
    QTest::keyClicks(w->findChild<QLineEdit*>("CX_Edit"), "s");
    // zs, ls: contacts of a deeper group; never the groups.
    QCOMPARE(cell(w, 0, 1), QString("张三"));
    QCOMPARE(cell(w, 1, 1), QString("李四"));
    QCOMPARE(cell(w, 2, 1), QString());
    // While a search is listed, no group is current. Adding, classifying, entering and going back
    // are all disabled, and only changing a contact stays available.
    QVERIFY(w->currentGroup().isEmpty());
    for (const char* name : {"ZJ", "FZZJ", "FL", "ZL", "TC"})
        QVERIFY2(!button(w, name)->isEnabled(), name);
    QVERIFY(button(w, "XG")->isEnabled());
    // "sx" matches nothing. The model still keeps one blank row, with an empty number cell.
    QTest::keyClicks(w->findChild<QLineEdit*>("CX_Edit"), "x");
    QCOMPARE(grid(w)->model()->rowCount(), 1);
    QCOMPARE(cell(w, 0, 0), QString());
}

void TestContactListWindow::commonSearchTextGetsItsWholeCount_data()
{
    QTest::addColumn<bool>("moveInGrid");
    QTest::newRow("typing pauses") << false;
    QTest::newRow("Ctrl+End in the grid") << true;
}

// A text in more contacts than a keystroke counts lists at once from the partial count; the
// whole count follows.
void TestContactListWindow::commonSearchTextGetsItsWholeCount()
{
    QFETCH(bool, moveInGrid);
    // Fifty contacts past the limit make the first listing stop at kSearchCountLimit rows. A
    // single transaction commits all the inserts at once. For example, i = 7 gives the code
    // 0000000000000007 and the name 客户7, and every row has the pinyin code kh.
    const int contacts = ContactStore::kSearchCountLimit + 50;
    {
        Transaction transaction(main());
        for (int i = 1; i <= contacts; ++i)
            insertContact(main(), ContactKind::Recipient, QString("%1").arg(i, 16, 10, QChar('0')),
                          "00000000", i, false, QString("客户%1").arg(i), "kh");
        transaction.commit();
    }
    ContactListWindow* w = openList();
    // Search field 0 is used here. The text 客 is in every seeded name.
    w->findChild<QComboBox*>("CX_CBox")->setCurrentIndex(0);
    auto* text = w->findChild<QLineEdit*>("CX_Edit");
    // setText sends no key events. The End key plays the key that ends input-method typing and
    // starts the search.
    text->setText("客"); // typed through an input method: the key that ends it starts the search
    QTest::keyClick(text, Qt::Key_End);
    QCOMPARE(grid(w)->model()->rowCount(), ContactStore::kSearchCountLimit);
    QCOMPARE(cell(w, 0, 1), QString("客户1"));
    if (moveInGrid) {
        grid(w)->setFocus();
        // Ctrl+End has to list the whole result at once, so the row count is exact immediately.
        // The other case waits, with QTRY, for the full count to arrive after the pause.
        QTest::keyClick(grid(w), Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid(w)->model()->rowCount(), contacts);
        QCOMPARE(grid(w)->currentIndex().row(), contacts - 1);
    } else {
        QTRY_COMPARE(grid(w)->model()->rowCount(), contacts);
    }
    // The last row is the last contact inserted. For example, if the limit were 200, contacts
    // would be 250 and the last row would read 客户250.
    QCOMPARE(cell(w, contacts - 1, 1), QString("客户%1").arg(contacts));
}

void TestContactListWindow::deleteAsksAndEmptiesGroup()
{
    const QString g = "0000000000000001";
    insertContact(main(), ContactKind::Recipient, g, "00000000", 1, true, "组");
    insertContact(main(), ContactKind::Recipient, g + "00000001", g, 1, false, "唯一", "wy", "公司");
    ContactListWindow* w = openList();
    // Row 0 is the group 组, so ZL enters it. Its single member 唯一 becomes the current row.
    button(w, "ZL")->click();
    ModalDriver driver;
    // The first question is cancelled. The Delete key pressed in the search box must still raise
    // it, and the cancel must leave both rows stored.
    driver.cancelTip();
    // Delete acts wherever the focus is, also in the search box.
    w->findChild<QLineEdit*>("CX_Edit")->setFocus();
    QTest::keyClick(w->findChild<QLineEdit*>("CX_Edit"), Qt::Key_Delete);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(rowCount(main(), "Btype"), 2);
    driver.confirmTip();
    // Deleting the group's last member clears the group's flag. The window goes up to the top
    // level with the former group current, and its number no longer has "->".
    button(w, "SC")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("数据删除后不能恢复，请确认删除"));
    QCOMPARE(rowCount(main(), "Btype"), 1);
    QVERIFY(!storedFlag(main(), ContactKind::Recipient, g));
    QCOMPARE(w->currentGroup(), QString("00000000"));
    QCOMPARE(w->currentKey(), g);
    QCOMPARE(cell(w, 0, 0), QString("1"));
    // Each delete writes one CaZuLog row. Val1 holds 删除 and Val2 holds "FLCode:" followed by the
    // deleted code.
    QCOMPARE(rowCount(main(), "CaZuLog", "Val1=? AND Val2=?", {"删除", "FLCode:" + g + "00000001"}), 1);
    QCOMPARE(w->findChild<QTreeWidget*>("TreeView1")->topLevelItem(0)->childCount(), 0);
}

void TestContactListWindow::deleteRefusedForGroup()
{
    seedTree();
    ContactListWindow* w = openList();
    ModalDriver driver;
    // Two confirmations are queued and all of them must be used, so two messages appear. The last
    // one refuses the delete because 北京客户 still has members.
    driver.confirmTip().confirmTip();
    button(w, "SC")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("此信息还有下一级，不能删除"));
    QCOMPARE(rowCount(main(), "Btype"), 5);
}

// "开单新增" lists the contacts saved while writing waybills; it is no stored row and cannot go.
void TestContactListWindow::deleteOfQuickSaveGroupExplainedBeforeAsking()
{
    // A contact under the 5-character code "00000" puts the quick-save group 开单新增 first in the top
    // level, ahead of the seeded rows. The group itself is not stored, so the table holds 5 seeded
    // rows plus 快甲, which makes 6.
    insertContact(main(), ContactKind::Recipient, "00001", "00000", 1, false, "快甲");
    seedTree();
    ContactListWindow* w = openList();
    QCOMPARE(cell(w, 0, 1), QString("开单新增"));
    QCOMPARE(w->currentKey(), QString("00000"));
    ModalDriver driver;
    driver.confirmTip();
    button(w, "SC")->click();
    QTRY_VERIFY(driver.allAnswered());
    // Only one message appears, of kind Asterisk, and no question is asked before it.
    QCOMPARE(driver.tipKinds(), QStringList{"Asterisk"});
    QCOMPARE(driver.tipTexts(), QStringList{"【开单新增】是系统分组，不能删除"});
    QCOMPARE(rowCount(main(), "Btype"), 6);
    QCOMPARE(w->currentKey(), QString("00000"));
}

// A waybill saved in the entry window adds its recipient to "开单新增"; an open list shows it.
void TestContactListWindow::contactsSavedElsewhereAppear()
{
    insertContact(main(), ContactKind::Recipient, "00001", "00000", 1, false, "快甲");
    seedTree();
    ContactListWindow* w = openList();
    // showSaved enters the quick-save group with 快甲 current.
    w->showSaved("00000", "00001");
    QCOMPARE(grid(w)->model()->rowCount(), 1);
    const ContactTree tree(main(), ContactKind::Recipient, m_context->currentUserCode());
    // A separate ContactTree writes the new contact, as the entry window would. The open window
    // picks it up without being told, which is why the check is QTRY_COMPARE.
    const QString code = tree.addToQuickSaveGroup(fieldsNamed("快乙"));
    QVERIFY(!code.isEmpty());
    QTRY_COMPARE(grid(w)->model()->rowCount(), 2);
    QCOMPARE(cell(w, 1, 1), QString("快乙"));
    QCOMPARE(w->currentKey(), QString("00001")); // the current row stays
}

void TestContactListWindow::saveOrderStoresDraggedOrder()
{
    seedTree();
    ContactListWindow* w = openList();
    QTableView* view = grid(w);
    view->resize(900, 400);
    const QRect first = view->visualRect(view->model()->index(0, 0));
    const QRect second = view->visualRect(view->model()->index(1, 0));
    // Dragging row 0 onto row 1 reorders only the view. 王五 moves to the top and still shows its
    // stored number 2.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, first.center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(cell(w, 0, 1), QString("王五"));
    QCOMPARE(cell(w, 0, 0), QString("2"));
    ModalDriver driver;
    driver.confirmTip();
    // Saving the order numbers the rows 1 and 2 from top to bottom and writes them to PaLi. 北京客户
    // becomes "2->".
    button(w, "BCPX")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存排序成功"});
    QCOMPARE(cell(w, 0, 0), QString("1"));
    QCOMPARE(cell(w, 1, 0), QString("2->"));
    QCOMPARE(main().scalar("SELECT PaLi FROM Btype WHERE FLCode=?", {"0000000000000002"}).toInt(), 1);
    QCOMPARE(main().scalar("SELECT PaLi FROM Btype WHERE FLCode=?", {"0000000000000001"}).toInt(), 2);
}

void TestContactListWindow::editorAddsAndRefusesDuplicates()
{
    ContactListWindow* w = openList();
    // The editor shown without its own event loop, so the driver answers its messages.
    ContactEditor editor(ContactKind::Recipient, editMode("XZ"), *m_context, w, w);
    editor.show();
    QCOMPARE(editor.objectName(), QString("Fdwxxxz"));
    QCOMPARE(editor.windowTitle(), QString("收件人资料"));
    setField(&editor, 1, "赵六");
    setField(&editor, 2, "六六公司");
    // After a save the dialog stays open, with its fields emptied for the next contact.
    button(&editor, "QD")->click();
    // The dialog stays for the next contact, emptied.
    QVERIFY(editor.isVisible());
    QCOMPARE(editor.findChild<QLineEdit*>("DW1")->text(), QString());
    // With CheckBox1 ticked, the fields keep their values after a save. The third save of 钱七 is
    // therefore a duplicate in the same group and is refused.
    editor.findChild<QCheckBox*>("CheckBox1")->setChecked(true);
    setField(&editor, 1, "钱七");
    button(&editor, "QD")->click();
    QCOMPARE(editor.findChild<QLineEdit*>("DW1")->text(), QString("钱七"));
    ModalDriver driver;
    driver.confirmTip();
    button(&editor, "QD")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"该分类下已经有相同的【联系人】"});
    // Two rows are stored: 赵六 with its company under code ...0001, and 钱七 under ...0002. 钱七 is the
    // list's current row.
    QCOMPARE(rowCount(main(), "Btype"), 2);
    QCOMPARE(main().scalar("SELECT DW2 FROM Btype WHERE FLCode=?", {"0000000000000001"}).toString(),
             QString("六六公司"));
    QCOMPARE(cell(w, 1, 1), QString("钱七"));
    QCOMPARE(w->currentKey(), QString("0000000000000002"));
    editor.close();
    // Closing the editor stores the checkbox state in slot 45 of the layout entry 单位信息_新增.
    QVERIFY(LayoutStore(m_context->data()->config()).read("单位信息_新增").slotBool(45));
    // The same name in another group is accepted.
    main().exec("UPDATE Btype SET YN=? WHERE FLCode=?", {true, "0000000000000001"});
    w->showSaved("0000000000000001", {});
    ContactEditor inGroup(ContactKind::Recipient, editMode("XZ"), *m_context, w, w);
    inGroup.show();
    // The new editor reads back the checkbox state saved on close.
    QVERIFY(inGroup.findChild<QCheckBox*>("CheckBox1")->isChecked());
    setField(&inGroup, 1, "钱七");
    button(&inGroup, "QD")->click();
    QCOMPARE(rowCount(main(), "Btype", "FLGroup=?", {"0000000000000001"}), 1);
}

void TestContactListWindow::editorRefusesEmptyNameAndShowsPinyin()
{
    ContactListWindow* w = openList();
    ContactEditor editor(ContactKind::Recipient, editMode("XZ"), *m_context, w, w);
    editor.show();
    // A name of only spaces counts as empty. The editor stays open and nothing is stored.
    setField(&editor, 1, "  ");
    ModalDriver driver;
    driver.confirmTip();
    button(&editor, "QD")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"【联系人】不能为空"});
    QVERIFY(editor.isVisible());
    QCOMPARE(rowCount(main(), "Btype"), 0);
    setField(&editor, 1, "张三");
    // The pinyin label follows the name as it is set. For example, 张三 gives zs.
    QCOMPARE(editor.findChild<QLabel*>("PYM")->text(), QString("zs"));
}

void TestContactListWindow::editorChangesAndClassifies()
{
    seedTree();
    ContactListWindow* w = openList();
    w->selectRow(1);
    ModalDriver driver;
    // The callback runs on the editor that XG opens modally. It checks the loaded row, changes the
    // company and saves.
    driver.answer("", [](QWidget* editor) {
        QCOMPARE(editor->findChild<QLineEdit*>("DW1")->text(), QString("王五"));
        QCOMPARE(editor->findChild<QLineEdit*>("DW2")->text(), QString("五金店"));
        setField(editor, 2, "五金总店");
        button(editor, "QD")->click();
    });
    button(w, "XG")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(cell(w, 1, 2), QString("五金总店"));
    // Classify: the same name is a duplicate in the group where the row stands.
    ContactEditor editor(ContactKind::Recipient, editMode("FL"), *m_context, w, w);
    editor.show();
    QCOMPARE(editor.findChild<QLineEdit*>("DW1")->text(), QString("王五"));
    driver.confirmTip();
    button(&editor, "QD")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"该分类下已经有相同的【联系人】"});
    setField(&editor, 1, "王五分店");
    // Under a new name the save goes through and the editor closes. 王五 becomes a group that holds
    // 王五分店, and the root of the tree now has two children.
    button(&editor, "QD")->click();
    QVERIFY(!editor.isVisible());
    w->buildGroupTree();
    QCOMPARE(w->currentGroup(), QString("0000000000000002"));
    QCOMPARE(cell(w, 0, 1), QString("王五分店"));
    QVERIFY(storedFlag(main(), ContactKind::Recipient, "0000000000000002"));
    QCOMPARE(w->findChild<QTreeWidget*>("TreeView1")->topLevelItem(0)->childCount(), 2);
}

void TestContactListWindow::editorCascadesDistricts()
{
    ContactListWindow* w = openList();
    ModalDriver driver;
    // The callback only checks the province, city and district cascade and saves nothing. "TC" is
    // given as the answer.
    driver.answer("TC", [](QWidget* editor) {
        auto* province = editor->findChild<QComboBox*>("DW5");
        auto* city = editor->findChild<QComboBox*>("DW6");
        auto* district = editor->findChild<QComboBox*>("DW7");
        QVERIFY(province->count() > 30);
        // The city list stays empty until a province is chosen. It then holds only that province's
        // cities.
        QCOMPARE(city->count(), 0);
        province->setCurrentIndex(province->findText("广东省"));
        QVERIFY(city->findText("深圳市") >= 0);
        QCOMPARE(city->findText("杭州市"), -1);
        city->setCurrentIndex(city->findText("深圳市"));
        QVERIFY(district->findText("南山区") >= 0);
        district->setCurrentIndex(district->findText("南山区"));
        // Choosing another province refills the city list and clears both the chosen city and the
        // district list.
        province->setCurrentIndex(province->findText("浙江省"));
        QVERIFY(city->findText("杭州市") >= 0);
        QCOMPARE(city->currentText(), QString());
        QCOMPARE(district->count(), 0);
        QCOMPARE(district->currentText(), QString());
    });
    button(w, "ZJ")->click();
    QTRY_VERIFY(driver.allAnswered());
}

void TestContactListWindow::editorEnterMovesFromEveryField_data()
{
    // How the province is chosen; every other field is typed into and left with Enter.
    QTest::addColumn<QString>("province");
    // The province can be typed like the other fields, chosen by Enter in its open drop-down list,
    // or clicked in that list and then left with Enter.
    QTest::newRow("typed") << "typed";
    QTest::newRow("Enter in the open list") << "list Enter";
    QTest::newRow("clicked in the list, then Enter") << "list click";
}

// Enter moves on in the editor's order from every field, drop-downs included, so what is typed
// next never piles up in the field before.
void TestContactListWindow::editorEnterMovesFromEveryField()
{
    QFETCH(QString, province);
    ContactListWindow* w = openList();
    ContactEditor editor(ContactKind::Recipient, editMode("XZ"), *m_context, w, w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
    const auto field = [&editor](int n) { return editor.findChild<QWidget*>(QStringLiteral("DW%1").arg(n)); };
    // Field 4 comes before field 3 in the editor's order. The loop stops before the last field,
    // which is therefore never typed into.
    const QList<int> order{1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    QTRY_COMPARE(QApplication::focusWidget(), field(1));
    auto* provinces = editor.findChild<QComboBox*>("DW5");
    for (int i = 0; i + 1 < order.size(); ++i) {
        const int n = order.at(i);
        if (n == 5 && province != "typed") {
            // The open list takes the focus. In both list cases the second entry, index 1, is
            // chosen.
            provinces->showPopup();
            QAbstractItemView* list = provinces->view();
            QTRY_COMPARE(QApplication::focusWidget(), list);
            const QModelIndex second = list->model()->index(1, 0);
            if (province == "list Enter") {
                list->setCurrentIndex(second);
                QTest::keyClick(list, Qt::Key_Return);
            } else {
                // After the click, the popup closes but focus and activation have to come back to
                // the editor. Only then does Return on the combo box move on.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(second).center());
                QTRY_VERIFY(!list->isVisible());
                editor.activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(&editor));
                QTRY_COMPARE(QApplication::focusWidget(), provinces);
                QTest::keyClick(provinces, Qt::Key_Return);
            }
            QCOMPARE(provinces->currentIndex(), 1);
            // The closed list gives the activation back to the editor (the test platform does
            // not do it by itself).
            QTRY_COMPARE(editor.focusWidget(), field(6));
            editor.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
        } else {
            // Each field gets its own text, such as X7 for DW7, before Return. The second loop can
            // then tell whether text reached the wrong field.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X%1").arg(n));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        // Every step waits until the focus has reached the next field in the order.
        QTRY_COMPARE(QApplication::focusWidget(), field(order.at(i + 1)));
    }
    for (int i = 0; i + 1 < order.size(); ++i) {
        const int n = order.at(i);
        // The province holds the chosen entry's text when it was picked from the list, and X5 when
        // it was typed.
        const QString expected =
            n == 5 && province != "typed" ? provinces->itemText(1) : QStringLiteral("X%1").arg(n);
        QCOMPARE(fieldText(field(n)), expected);
    }
}

void TestContactListWindow::moveAsksForTicksThenMoves()
{
    seedTree();
    ContactListWindow* w = openList();
    w->selectRow(0);
    // Row 0 is 北京客户. The first ZL enters it, and the second enters 朝阳, its current row.
    button(w, "ZL")->click();
    button(w, "ZL")->click();
    QCOMPARE(w->currentGroup(), QString("000000000000000100000001"));
    ModalDriver driver;
    driver.confirmTip();
    // With nothing ticked, the move asks for ticks first and does nothing else.
    button(w, "XXBQ")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("请您先选择[搬迁钩选]列要搬迁的信息"));
    QAbstractItemModel* model = grid(w)->model();
    // Ticks are set through the model's CheckStateRole in column 18. This ticks both members of
    // 朝阳.
    QVERIFY(model->setData(model->index(0, 18), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model->setData(model->index(1, 18), Qt::Checked, Qt::CheckStateRole));
    m_context->setOpenedFrom("DWXX");
    {
        // The dialog gets the kind, the window's group tree and the ticked keys, and reloads the
        // list when it emits moved. The scope destroys the dialog before the window's own
        // follow-up step runs.
        MoveDialog move({ContactKind::Recipient, w->groupTree(), w->tickedKeys()}, *m_context, w);
        connect(&move, &MoveDialog::moved, w, &ContactListWindow::loadContactList);
        move.show();
        QCOMPARE(move.objectName(), QString("Fxxbq"));
        QVERIFY(move.selectGroup("00000000"));
        driver.confirmTip();
        button(&move, "QD")->click();
        QTRY_VERIFY(driver.allAnswered());
    }
    // What the list window does once the dialog is gone.
    w->leaveEmptiedGroup();
    QCOMPARE(driver.tipTexts().last(), QString("[信息搬迁]成功"));
    // The top level holds 4 rows after the move: 北京客户, 王五 and the two contacts that were moved. 张三
    // is stored under the new code that is checked.
    QCOMPARE(rowCount(main(), "Btype", "FLGroup=?", {"00000000"}), 4);
    QCOMPARE(main().scalar("SELECT DW1 FROM Btype WHERE FLCode=?", {"0000000000003"}).toString(),
             QString("张三"));
    // The shown group lost its members: one level up, where it is a plain contact now.
    QCOMPARE(w->currentGroup(), QString("0000000000000001"));
    QCOMPARE(w->currentKey(), QString("000000000000000100000001"));
    QCOMPARE(cell(w, 0, 0), QString("1"));
    // A hidden tick column is asked for first.
    grid(w)->setColumnHidden(18, true);
    driver.confirmTip();
    button(w, "XXBQ")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("请您先显示[搬迁钩选]列"));
}

void TestContactListWindow::rightsDisableButtons()
{
    seedTree();
    // Only "修改" of the contact windows: the row "单位信息" grants bit 3.
    QString rights(kPermissionLength, QLatin1Char('0'));
    m_context->setPermissions(rights);
    ContactListWindow* w = openList();
    for (const char* name : {"ZJ", "FZZJ", "XG", "SC", "XXBQ", "DY"})
        QVERIFY2(!button(w, name)->isEnabled(), name);
    ModalDriver driver;
    // Delete on the grid is blocked too. No message appears within 50 ms, and all 5 rows remain.
    QTest::keyClick(grid(w), Qt::Key_Delete);
    QTest::qWait(50);
    QVERIFY(driver.tipTexts().isEmpty());
    QCOMPARE(rowCount(main(), "Btype"), 5);
}

void TestContactListWindow::layoutIsRestored()
{
    seedTree();
    ContactListWindow* w = openList();
    w->selectRow(0);
    button(w, "ZL")->click();
    w->selectRow(1);
    w->findChild<QComboBox*>("CX_CBox")->setCurrentIndex(5);
    grid(w)->setColumnWidth(2, 133);
    // The QPointer becomes null once the closed window is deleted. The wait ensures the layout was
    // saved before the window is opened again.
    QPointer<ContactListWindow> closing(w);
    w->close();
    QTRY_VERIFY(!closing);
    ContactListWindow* again = openList();
    // The current group, current key, search field index and column width saved on close all come
    // back in the new window.
    QCOMPARE(again->currentGroup(), QString("0000000000000001"));
    QCOMPARE(again->currentKey(), QString("0000000000000001"
                                          "00000001"));
    QCOMPARE(again->findChild<QComboBox*>("CX_CBox")->currentIndex(), 5);
    QCOMPARE(grid(again)->columnWidth(2), 133);
}

// Shrunk as far as it goes (by arranging or by hand), the window keeps its buttons apart.
void TestContactListWindow::buttonsStayApartInTheSmallestWindow()
{
    ContactListWindow* w = openList();
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    // The list opens inside an MDI subwindow, and it has to be in its normal state before it can
    // be resized.
    sub->showNormal();
    QCoreApplication::processEvents();
    // The smallest a user can drag the window to.
    sub->resize(sub->minimumSizeHint());
    QCoreApplication::processEvents();
    QVERIFY(sub->width() < 600);
    const QWidget* panel = button(w, "DY")->parentWidget();
    QList<QRect> shown;
    for (const char* name : {"ZJ", "FZZJ", "XG", "SC", "FL", "DY", "TC"}) {
        const QRect place = button(w, name)->geometry();
        // Each button must lie inside the button panel and must not overlap any button checked
        // before it.
        QVERIFY2(panel->rect().contains(place), name);
        for (const QRect& other : shown)
            QVERIFY2(!other.intersects(place), name);
        shown << place;
    }
    // Nothing of the window is cut off by its frame.
    QVERIFY(sub->rect().contains(w->geometry()));
    QCOMPARE(panel->width(), w->width());
}

void TestContactListWindow::pickerWalksPathAndHandsToRightsWindow()
{
    // The picker is reached from the user-rights window, whose ZJ button opens a sender picker
    // modally.
    seedTree(ContactKind::Sender);
    UserRightsWindow rights(*m_context, m_frame.get());
    rights.show();
    const int users = rights.editor().count();
    QVERIFY(button(&rights, "ZJ")->isEnabled());
    ModalDriver driver;
    driver.answer("", [](QWidget* picker) {
        QCOMPARE(picker->objectName(), QString("FzyxxSL"));
        QCOMPARE(picker->windowTitle(), QString("职员选择"));
        // The picker grid has 18 columns, one fewer than the list window's 19.
        QCOMPARE(grid(picker)->model()->columnCount(), 18);
        // Two Returns enter 北京客户 and then 朝阳. The path label shows both levels.
        QTest::keyClick(grid(picker), Qt::Key_Return);
        QTest::keyClick(grid(picker), Qt::Key_Return);
        QCOMPARE(picker->findChild<QLabel*>("FLLJ")->text(), QString("北京客户\\朝阳"));
        auto* first = picker->findChild<QPushButton*>("SButton1");
        QVERIFY(first->width() > 0);
        // SButton1, for the first level, has a width. SButton3 is collapsed to zero width at this
        // depth. Clicking SButton1 goes back to 北京客户.
        QCOMPARE(picker->findChild<QPushButton*>("SButton3")->width(), 0);
        first->click();
        QCOMPARE(static_cast<ContactPicker*>(picker)->currentGroup(), QString("0000000000000001"));
        QTest::keyClick(grid(picker), Qt::Key_Return);
        static_cast<ContactPicker*>(picker)->selectRow(1);
        QCOMPARE(cell(picker, 1, 1), QString("李四"));
        // Return on a plain contact, 李四, chooses it and closes the picker.
        QTest::keyClick(grid(picker), Qt::Key_Return);
    });
    button(&rights, "ZJ")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(rights.editor().count(), users + 1);
    // The rights window adds one user linked to 李四's code. The picker's layout entry 职员选择 keeps
    // that code as b1.
    QCOMPARE(rowCount(main(), "LoginUser", "ZYFLCode=?", {"00000000000000010000000100000002"}), 1);
    QCOMPARE(LayoutStore(m_context->data()->config()).read("职员选择").b1(),
             QString("00000000000000010000000100000002"));
}

void TestContactListWindow::pickerSearchDisablesAddAndBack()
{
    seedTree();
    // The source is set before the picker opens. After the picker's editor has added a contact,
    // the value must still be KDD.
    m_context->setOpenedFrom("KDD");
    ContactPicker picker(ContactKind::Recipient, *m_context, m_frame.get());
    picker.show();
    QCOMPARE(picker.objectName(), QString("FdwxxSL"));
    QVERIFY(button(&picker, "ZJ")->isEnabled());
    ModalDriver driver;
    driver.answer("", [](QWidget* editor) {
        // An editor opened from the picker's ZJ has this mode, and its log code for recipients is
        // DWSL_XZ.
        const ContactEditMode fromPicker{ContactAction::Add, false, true};
        QCOMPARE(static_cast<ContactEditor*>(editor)->mode(), fromPicker);
        QCOMPARE(fromPicker.logCode(ContactTable::of(ContactKind::Recipient)), QString("DWSL_XZ"));
        setField(editor, 1, "新人");
        button(editor, "QD")->click();
    });
    button(&picker, "ZJ")->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(m_context->openedFrom(), QString("KDD"));
    // The new contact gets the next top-level code after the two seeded ones, becomes current, and
    // is listed as row 2.
    QCOMPARE(picker.currentKey(), QString("0000000000000003"));
    QCOMPARE(cell(&picker, 2, 1), QString("新人"));
    picker.findChild<QComboBox*>("CX_CBox")->setCurrentIndex(16);
    QTest::keyClicks(picker.findChild<QLineEdit*>("CX_Edit"), "ls");
    QCOMPARE(cell(&picker, 0, 1), QString("李四"));
    // While a search is listed, the picker disables adding and going back but shows XZ for
    // choosing.
    QVERIFY(!button(&picker, "ZJ")->isEnabled());
    QVERIFY(!button(&picker, "TC")->isEnabled());
    QVERIFY(button(&picker, "XZ")->isVisible());
    // choose() accepts the dialog with the current search row, which is 李四.
    picker.choose();
    QVERIFY(!picker.isVisible());
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosenCode(), QString("00000000000000010000000100000002"));
}

// More rows than three pages: the grid knows its length at once, and Ctrl+End goes to the last
// row of the whole listing, not of the pages read so far.
void TestContactListWindow::longListIsCountedAndCtrlEndReachesItsLastRow()
{
    // 450 rows is more than three pages. The row count must still equal the whole listing as soon
    // as the window opens.
    constexpr int kRows = 450;
    {
        Transaction transaction(main());
        for (int i = 1; i <= kRows; ++i)
            insertContact(main(), ContactKind::Recipient, QString("00000000%1").arg(i, 8, 10, QChar('0')),
                          "00000000", i, false, QString("联系人%1").arg(i));
        transaction.commit();
    }
    ContactListWindow* w = openList();
    QTableView* view = grid(w);
    QCOMPARE(view->model()->rowCount(), kRows);
    view->setFocus();
    // Ctrl+End goes to the last of all 450 rows, not to the last row read so far. Its key, its
    // name and its number 450 all match.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view->currentIndex().row(), kRows - 1);
    QCOMPARE(w->currentKey(), QString("00000000%1").arg(kRows, 8, 10, QChar('0')));
    QCOMPARE(cell(w, kRows - 1, 1), QString("联系人%1").arg(kRows));
    QCOMPARE(cell(w, kRows - 1, 0), QString::number(kRows));
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(view->currentIndex().row(), 0);
}

void TestContactListWindow::firstColumnsStayWhenScrollingSideways_data()
{
    QTest::addColumn<bool>("picker");
    QTest::newRow("list window") << false;
    QTest::newRow("picker") << true;
}

// The row number and the name stay at the grid's left edge however far it scrolls to the right;
// a click on them is a click on the grid's row; the mobile column shows 11 digits whole.
void TestContactListWindow::firstColumnsStayWhenScrollingSideways()
{
    QFETCH(bool, picker);
    seedTree();
    // The picker is owned here and the list window by the frame. Both end up in w for the shared
    // checks.
    std::unique_ptr<ContactPicker> dialog;
    QWidget* w = nullptr;
    if (picker) {
        dialog = std::make_unique<ContactPicker>(ContactKind::Recipient, *m_context, m_frame.get());
        dialog->show();
        w = dialog.get();
    } else {
        w = openList();
    }
    QVERIFY(QTest::qWaitForWindowExposed(w->window()));
    QTableView* view = grid(w);
    const QString mobile = "13812345678";
    // The mobile and phone columns must each be at least the width of an 11-digit number plus 8
    // pixels.
    QVERIFY(view->columnWidth(ContactListModel::kMobileColumn) >=
            view->fontMetrics().horizontalAdvance(mobile) + 8);
    QVERIFY(view->columnWidth(ContactListModel::kPhoneColumn) >=
            view->fontMetrics().horizontalAdvance(mobile) + 8);

    // The frozen columns are a second QTableView, a child of the grid, named StringGrid1_Frozen.
    auto* frozen = view->findChild<QTableView*>("StringGrid1_Frozen");
    QVERIFY(frozen);
    // Scrolling fully right must move the name column out of the grid's own viewport. Only then
    // does a visible name prove that the overlay shows it.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QVERIFY(view->horizontalScrollBar()->value() > 0);
    QVERIFY(view->columnViewportPosition(1) < 0); // the grid itself scrolled the name away
    QVERIFY(frozen->isVisible());
    // The overlay starts at the viewport's left edge and is exactly as wide as columns 0 and 1.
    // From column 2 on, its columns are hidden.
    QCOMPARE(frozen->geometry().left(), view->viewport()->geometry().left());
    QCOMPARE(frozen->width(), view->columnWidth(0) + view->columnWidth(1));
    QCOMPARE(frozen->columnWidth(1), view->columnWidth(1));
    QVERIFY(frozen->isColumnHidden(2));
    QCOMPARE(frozen->model()->index(1, 1).data().toString(), QString("王五"));
    const QRect nameCell = frozen->visualRect(frozen->model()->index(1, 1));
    QVERIFY(nameCell.isValid());
    // A click on a name in the overlay moves the grid's current row to the same row.
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, nameCell.center());
    QCOMPARE(view->currentIndex().row(), 1);
    // Widths follow the grid.
    view->setColumnWidth(1, 150);
    QCOMPARE(frozen->columnWidth(1), 150);
    QCOMPARE(frozen->width(), view->columnWidth(0) + 150);
}

// QTEST_MAIN creates the application object and runs every private slot of the class as a test.
QTEST_MAIN(TestContactListWindow)
#include "tst_contact_list_window.moc"
