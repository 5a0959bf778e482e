/*
 * Drives the waybill entry window through its user paths and checks editors, buttons, the template
 * chooser, the contact search grid and what reaches the database. Each test slot runs between
 * init, which starts a fresh frame, and cleanup, which stops it. A test opens one or more entry
 * windows, seeds templates or contacts through the private helpers, and acts as a user would: it
 * types key by key, clicks and picks rows. Dialogs the window opens are answered by a ModalDriver,
 * whose answers must be queued before the click that opens the dialog. Saves, refusals and number
 * counters are confirmed by querying the store through main().
 */
#include "../addressbook/address_book_fixture.h"
#include "addressbook/district_store.h"
#include "common/amount_in_capitals.h"
#include "common/app_home.h"
#include "db/data_module.h"
#include "db/database.h"
#include "frame_test.h"
#include "grid_cells.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/main_window.h"
#include "waybill/demo_template.h"
#include "waybill/item_catalogue.h"
#include "waybill/placement_store.h"
#include "waybill/template_store.h"
#include "waybill/ui/item_combo_box.h"
#include "waybill/ui/item_editors.h"
#include "waybill/ui/template_menu.h"
#include "waybill/ui/waybill_entry_window.h"
#include "waybill/ui/waybill_menu.h"
#include "waybill/waybill_record.h"
#include "waybill/waybill_store.h"
#include "waybill_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

namespace {

using C = ItemCatalogue;

// Template that addFullTemplate inserts and that most tests select by its text in the chooser.
const QString kFullTemplate = QStringLiteral("全项模板");
// Items the full template places, in tab order. 65 (佰萬) and 57 (代收款(大写)) are left out.
const QList<int> kFullItems{0,  1,  2,  5,  6,  7,  8,  9,  10, 12, 19, 20, 21, 24, 25, 26,
                            27, 28, 29, 31, 40, 54, 55, 56, 58, 59, 60, 61, 63, 64, 66, 84};

// Looks a child up by object name. On a miss it logs which name was absent from which window and
// returns null, so a failing test points at the lookup.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return found;
}

// The editor or a part of it (a drop-down's edit line) has the keyboard.
bool holdsFocus(QWidget* editor)
{
    // focusWidget can be null when nothing has the keyboard, so it is checked first; isAncestorOf
    // covers a drop-down whose inner line edit holds the focus.
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == editor || editor->isAncestorOf(focused));
}

// A user's double click: the first click marks the row, the second opens it.
void doubleClickRow(QTableView* grid, int row)
{
    // Aims at the centre of the row's cell in column 1. The single click selects the row so that
    // the double click that follows acts on that row.
    const QPoint at = grid->visualRect(cellIndex(grid, row, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// Builds prefix1 … prefix16; for example sixteen("v") gives v1 through v16, the values given to a
// contact's sixteen fields in fillFromContactSetsSixteenValues.
QStringList sixteen(const QString& prefix)
{
    QStringList fields;
    for (int i = 1; i <= 16; ++i)
        fields << prefix + QString::number(i);
    return fields;
}

} // namespace

// Qt runs each private slot as one test case, with init before it and cleanup after it; each _data
// slot supplies rows to the test slot of the same name.
class TestWaybillEntryWindow : public FrameTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuOpensTheDemoTemplate();
    void rememberedTemplateAndGridWidths();
    void columnMenuUsesTheWaybillLayoutRow();
    void rightsOfTheButtons_data();
    void rightsOfTheButtons();
    void separatorChoosesANeighbour_data();
    void separatorChoosesANeighbour();
    void templateSwitchPlacesAndProposes();
    void templateListFollowsTheStore();
    void everyTemplateShowsItsOwnForm_data();
    void everyTemplateShowsItsOwnForm();
    void enterMovesInTabOrder();
    void capitalDigitsMoveOn();
    void amountsInCapitals();
    void calendarSetsDateParts();
    void provinceCityTownCascade();
    void searchGridFindsAndFills();
    void emptySearchRowKeepsTypedValues();
    void searchGridHeadersFollowTheSide();
    void fillFromContactSetsSixteenValues_data();
    void fillFromContactSetsSixteenValues();
    void pasteSetsNineValues();
    void newWaybillEmptiesAndProposes();
    void savedWaybillIsShownForPrintOnly();
    void unknownOrUnreadableSerialOpensNothing_data();
    void unknownOrUnreadableSerialOpensNothing();
    void mostRecentWindowIsCurrent();
    void recognitionPastesIntoTheWindowWorkedIn();
    void pickersOpenFromIconsAndChoosers();
    void previewAndOffsetDialogs();
    void designerMovesTheEditors();
    void saveThenNewWaybill();
    void saveRefusalsChangeNothing_data();
    void saveRefusalsChangeNothing();
    void quickSaves();
    void printAndSavePrintsAfterARefusal();

private:
    WaybillEntryWindow* openWindow(WaybillEntryWindow::Mode mode = WaybillEntryWindow::Mode::New);
    void addFullTemplate(bool frequentlyUsed = true);
    void chooseTemplate(WaybillEntryWindow* window, const QString& name);
    void type(WaybillEntryWindow* window, int item, const QString& text);
    // Both helpers reach an editor through the window's editor set by catalogue item index, so
    // tests never look editors up by widget name.
    QWidget* editor(WaybillEntryWindow* window, int item) const { return window->editors().editor(item); }
    QString text(WaybillEntryWindow* window, int item) const { return window->editors().text(item); }
    // Toolbar buttons are named SpeedButton1 to SpeedButton12; n follows the caption order checked
    // in menuOpensTheDemoTemplate, for example 1 is 新增, 5 is 保存 and 8 is 打印并保存.
    QToolButton* button(WaybillEntryWindow* window, int n) const
    {
        return child<QToolButton>(window, QStringLiteral("SpeedButton%1").arg(n));
    }
    void addContacts();
};

void TestWaybillEntryWindow::init()
{
    // A frame that does not start fails init, so the test case does not run against a half-built
    // frame.
    QVERIFY(startFrame(&wireTemplateWindows, QSize(1200, 800)));
}

void TestWaybillEntryWindow::cleanup()
{
    // Stops the frame started in init, once per test case.
    stopFrame();
}

WaybillEntryWindow* TestWaybillEntryWindow::openWindow(WaybillEntryWindow::Mode mode)
{
    // The window is parented to the frame and opened. A window that is never exposed only logs a
    // warning, and the window is still returned to the caller.
    auto* window = new WaybillEntryWindow(*m_context, m_frame.get(), mode);
    window->open();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("entry window not shown");
    return window;
}

void TestWaybillEntryWindow::addFullTemplate(bool frequentlyUsed)
{
    insertTemplate(main(), kFullTemplate, frequentlyUsed);
    // Turns numbering on with prefix KD, current number 100 and an empty suffix. A window showing
    // this template then proposes KD101, one past the stored number.
    main().exec("UPDATE ReportExp SET AutoNo=?,BeFore=?,Numbe=?,Suffix=?,Effect=?,Qty=? WHERE FullName=?",
                {true, "KD", "100", "", "", 1, kFullTemplate});
    const QList<CatalogueItem> catalogue = loadItemCatalogue(main());
    const PlacementStore store(main());
    for (int i = 0; i < kFullItems.size(); ++i) {
        ItemPlacement placement;
        // Lays the editors out in four columns 200 apart and rows 30 apart; for example i = 5
        // gives column 1 and row 1, so the box is (210, 70, 180, 24).
        placement.box = QRect(10 + (i % 4) * 200, 40 + (i / 4) * 30, 180, 24);
        // Placements are numbered from 1 in the order of kFullItems.
        placement.tag = ComTag(true, true, i + 1);
        placement.shown = true;
        // Placements are keyed by the catalogue item's name, not its index, so the index is first
        // mapped through the catalogue.
        store.writePlacement(kFullTemplate, catalogue.at(kFullItems.at(i)).name, placement);
    }
    // A row that is not shown places nothing.
    ItemPlacement hidden;
    store.writePlacement(kFullTemplate, catalogue.at(65).name, hidden);
    // Fixed boxes for the sender and recipient picker icons, which templateSwitchPlacesAndProposes
    // compares against the Image1 and Image2 geometry.
    store.writePickerIcon(kFullTemplate, PlacementStore::kSenderPickerIconRow, QRect(700, 2, 22, 22));
    store.writePickerIcon(kFullTemplate, PlacementStore::kRecipientPickerIconRow, QRect(730, 2, 22, 22));
}

void TestWaybillEntryWindow::chooseTemplate(WaybillEntryWindow* window, const QString& name)
{
    auto* chooser = child<QComboBox>(window, "ComboBox1");
    // Chooses by the index of the name in the chooser; a name that is not listed yields -1, which
    // is passed on as it is.
    window->chooseTemplate(chooser->findText(name));
}

void TestWaybillEntryWindow::type(WaybillEntryWindow* window, int item, const QString& text)
{
    // The editor receives the focus first, so the window's focus-dependent behaviour, such as the
    // search grid, reacts as it would for a user.
    QWidget* w = editor(window, item);
    w->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // For a drop-down, the old text is selected so that the typed text replaces it; typing
        // "zs" after "张" therefore searches for "zs" alone. Other editors keep their text and the
        // typed characters are added to it.
        combo->lineEdit()->selectAll();
        w = combo->lineEdit();
    }
    // Key by key as a keyboard (or an input method) delivers it; Chinese characters included.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void TestWaybillEntryWindow::addContacts()
{
    // Adds the same four rows for senders and recipients: a group coded 70001 under 00000 and
    // three contacts coded under it. 张三 and 张小明 both contain 张, so a search for 张 returns two
    // rows, and ZS are 张三's initials.
    for (ContactKind kind : {ContactKind::Sender, ContactKind::Recipient}) {
        insertContact(main(), kind, "70001", "00000", 90, true, "测试组", "CSZ");
        insertContact(main(), kind, "7000100001", "70001", 1, false, "张三", "ZS", "顺达公司");
        insertContact(main(), kind, "7000100002", "70001", 2, false, "李四", "LS", "快捷物流");
        insertContact(main(), kind, "7000100003", "70001", 3, false, "张小明", "ZXM");
    }
}

void TestWaybillEntryWindow::menuOpensTheDemoTemplate()
{
    // The menu action KD1 opens the entry window. Its tab key is PFkdd, and the window is reached
    // as Fkdd; QTRY waits because the tab shows up only after the action has run.
    m_frame->menuAction("KD1")->trigger();
    QTRY_VERIFY(m_frame->tabKeys().contains("PFkdd"));
    auto* window = qobject_cast<WaybillEntryWindow*>(m_frame->activateOpenWindow("Fkdd"));
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QString("快递开单"));
    // A window opened from the menu reports mode code XZ; a saved waybill opened by serial reports
    // JYLC_CK instead.
    QCOMPARE(window->modeCode(), QString("XZ"));
    QStringList captions;
    for (int n = 1; n <= 12; ++n)
        captions << button(window, n)->text();
    QCOMPARE(captions, QStringList({"新增", "地址识别", "保存寄件人", "保存收件人", "保存", "预览", "打印",
                                    "打印并保存", "批量打印", "整体偏移", "设计调整", "关闭"}));
    auto* chooser = child<QComboBox>(window, "ComboBox1");
    QStringList choices;
    for (int i = 0; i < chooser->count(); ++i)
        choices << chooser->itemText(i);
    // The chooser offers exactly the store's template choices, in the same order.
    QCOMPARE(choices, TemplateStore(main()).listTemplateChoices());
    QCOMPARE(chooser->currentText(), kDemoTemplateName);
    QCOMPARE(chooser->maxVisibleItems(), 40);
    // Typing starts in the first editor of the tab order: the sender chooser, which searches.
    QTRY_VERIFY(holdsFocus(editor(window, C::kSenderChooser)));

    // The demo form at its natural size, its items placed, all others hidden.
    auto* image = child<QLabel>(window, "Img_Panel");
    // The demo form is shown at its natural 831×480 size, anchored at the window's top-left
    // corner.
    QCOMPARE(image->pixmap().size(), QSize(831, 480));
    QCOMPARE(image->pos(), QPoint(0, 0));
    const QHash<QString, ItemPlacement> rows = PlacementStore(main()).readPlacements(kDemoTemplateName);
    const QList<CatalogueItem> catalogue = loadItemCatalogue(main());
    QCOMPARE(window->editors().count(), C::kItemCount);
    // Every catalogue item has an editor. It is visible and placed exactly when the demo template
    // holds a placement row under that item's name, and a placed editor sits at the stored box.
    for (int item = 0; item < C::kItemCount; ++item) {
        const bool placed = rows.contains(catalogue.at(item).name);
        QCOMPARE(editor(window, item)->isVisible(), placed);
        QCOMPARE(window->editors().isPlaced(item), placed);
        if (placed)
            QCOMPARE(editor(window, item)->geometry(), rows.value(catalogue.at(item).name).box);
    }
    QVERIFY(qobject_cast<QPlainTextEdit*>(editor(window, C::kSenderAddress)));
    QVERIFY(qobject_cast<QComboBox*>(editor(window, C::kGoods)));
    QVERIFY(qobject_cast<QDateEdit*>(editor(window, C::kCalendar)));
    QVERIFY(qobject_cast<QCheckBox*>(editor(window, C::kFirstTickBox)));
    QCOMPARE(editor(window, C::kSenderName)->palette().color(QPalette::Base), QColor(0xC0, 0xDC, 0xC0));
    QCOMPARE(editor(window, C::kSenderName)->toolTip(), catalogue.at(C::kSenderName).name);
    // The demo template does not number its waybills; the date parts are today's.
    QCOMPARE(text(window, C::kWaybillNumber), QString());
    QCOMPARE(text(window, C::kYear), QDate::currentDate().toString("yyyy"));
    QCOMPARE(text(window, C::kMonth), QDate::currentDate().toString("MM"));
    QCOMPARE(text(window, C::kDay), QDate::currentDate().toString("dd"));
    // Goods drop-down offers the reference list.
    QVERIFY(window->editors().list(C::kGoods).size() > 0);

    // Every right: all but batch print, which has no action.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12})
        QVERIFY2(button(window, n)->isEnabled(), qPrintable(button(window, n)->text()));
    QVERIFY(!button(window, 9)->isEnabled());
    QVERIFY(!child<QTableView>(window, "StringGrid1")->isVisible());
    QCOMPARE(child<QLabel>(window, "Image1")->toolTip(), QString("点击寄件人"));
    QCOMPARE(child<QLabel>(window, "Image2")->toolTip(), QString("点击收件人"));

    // A name typed where typing starts opens the address book's search grid.
    addContacts();
    // Only key presses are sent, to whatever holds the focus; the check above showed that this is
    // the sender chooser. 张 matches two of the contacts added just before.
    for (const QChar c : QStringLiteral("张")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    QVERIFY(window->searchGrid()->isVisible());
    QCOMPARE(rowCount(window->searchGrid()), 2);
}

void TestWaybillEntryWindow::rememberedTemplateAndGridWidths()
{
    addFullTemplate();
    // Seeds the stored layout row before the window opens: the template slot holds the full
    // template's index in the chooser, slot 1 gives grid column 1 a width of 77, and slot 6 set to
    // 0 hides column 6.
    const LayoutStore store(m_context->data()->config());
    LayoutRow row = store.read(WaybillEntryWindow::layoutKey());
    const int fullIndex = TemplateStore(main()).listTemplateChoices().indexOf(kFullTemplate);
    row.setSlot(WaybillEntryWindow::kTemplateSlot, fullIndex);
    row.setSlot(1, 77);
    row.setSlot(6, 0);
    store.write(row);

    WaybillEntryWindow* window = openWindow();
    QCOMPARE(window->currentTemplate(), kFullTemplate);
    // KD101 is the prefix KD followed by the stored number 100 plus one.
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD101"));
    QTableView* grid = window->searchGrid();
    QCOMPARE(grid->columnWidth(1), 77);
    QVERIFY(grid->isColumnHidden(6));
    // A column width and the chosen template both change while the window is open, so the closing
    // write-back is checked for both.
    grid->setColumnWidth(2, 133);
    chooseTemplate(window, kDemoTemplateName);
    window->close();
    // The stored row is read only after the tab is gone; on close, slot 2 takes the new width 133
    // while the untouched slot 1 keeps 77.
    QTRY_VERIFY(!m_frame->tabKeys().contains("PFkdd"));

    const LayoutRow stored = store.read(WaybillEntryWindow::layoutKey());
    QCOMPARE(stored.slotInt(WaybillEntryWindow::kTemplateSlot),
             TemplateStore(main()).listTemplateChoices().indexOf(kDemoTemplateName));
    QCOMPARE(stored.slotInt(2), 133);
    QCOMPARE(stored.slotInt(1), 77);
}

void TestWaybillEntryWindow::columnMenuUsesTheWaybillLayoutRow()
{
    addFullTemplate();
    addContacts();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    type(window, C::kSenderChooser, "张");
    QTableView* grid = window->searchGrid();
    auto* menu = grid->findChild<ColumnHeaderMenu*>();
    QVERIFY(menu);
    // The menuColumn property tells the header menu which column it acts on; here it is set
    // directly instead of right-clicking the header.
    grid->setProperty("menuColumn", 3);
    menu->hideCurrentColumn();
    QVERIFY(grid->isColumnHidden(3));
    const LayoutStore store(m_context->data()->config());
    // The waybill grid's layout row is keyed 快递单. A hidden column is stored as width 0 and a shown
    // column as a positive width; the default -1 tells an absent slot apart from a stored 0.
    QCOMPARE(store.read("快递单").slotInt(3, -1), 0);
    menu->showColumn(3);
    QVERIFY(!grid->isColumnHidden(3));
    QVERIFY(store.read("快递单").slotInt(3, -1) > 0);
}

void TestWaybillEntryWindow::rightsOfTheButtons_data()
{
    QTest::addColumn<QList<int>>("rights");
    QTest::addColumn<QList<int>>("enabledButtons");
    // Each row lists the right numbers granted and the buttons expected to be enabled. With no
    // right, only 1, 2 and 12 are enabled, and 8 appears only when both right 2 and right 3 are
    // granted.
    QTest::newRow("none") << QList<int>{} << QList<int>{1, 2, 12};
    QTest::newRow("print") << QList<int>{3} << QList<int>{1, 2, 6, 7, 12};
    QTest::newRow("adjust") << QList<int>{4} << QList<int>{1, 2, 10, 11, 12};
    // "打印并保存" saves: it needs the save right as well as the print right.
    QTest::newRow("save") << QList<int>{2} << QList<int>{1, 2, 3, 4, 5, 12};
    QTest::newRow("save, print") << QList<int>{2, 3} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 12};
    QTest::newRow("save, print, adjust")
        << QList<int>{2, 3, 4} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12};
}

void TestWaybillEntryWindow::rightsOfTheButtons()
{
    QFETCH(QList<int>, rights);
    QFETCH(QList<int>, enabledButtons);
    QString permissions = newUserPermissions();
    for (int right : rights)
        setRight(permissions, 100, 1, right, true);
    // The permissions are set before the window opens, and the buttons are read right after it
    // opens.
    m_context->setPermissions(permissions);
    WaybillEntryWindow* window = openWindow();
    for (int n = 1; n <= 12; ++n)
        QVERIFY2(button(window, n)->isEnabled() == enabledButtons.contains(n),
                 qPrintable(button(window, n)->text()));
}

void TestWaybillEntryWindow::separatorChoosesANeighbour_data()
{
    QTest::addColumn<bool>("frequent");
    QTest::addColumn<QString>("expected");
    // Frequent: 全项模板, 示例模板, separator, 其它模板 → the one above the separator.
    QTest::newRow("separator after the frequent ones") << true << kDemoTemplateName;
    // None frequent: separator first → the one below it.
    QTest::newRow("separator first") << false << QStringLiteral("其它模板");
}

void TestWaybillEntryWindow::separatorChoosesANeighbour()
{
    QFETCH(bool, frequent);
    QFETCH(QString, expected);
    addFullTemplate(frequent);
    // The demo template's frequent flag is made to match the full template's, so that both are
    // frequent or neither is, which gives the two orders described in the data rows.
    main().exec("UPDATE ReportExp SET Usually=? WHERE FullName=?", {frequent, kDemoTemplateName});
    insertTemplate(main(), "其它模板", false);
    WaybillEntryWindow* window = openWindow();
    auto* chooser = child<QComboBox>(window, "ComboBox1");
    const int separator = chooser->findText(TemplateStore::kChoiceSeparator);
    QVERIFY(separator >= 0);
    // The separator sits at index 0 exactly when no template is frequent.
    QCOMPARE(separator == 0, !frequent);
    // A user's choice arrives as the chooser's activation.
    chooser->setCurrentIndex(separator);
    // setCurrentIndex does not emit activated, because Qt emits that signal only for user
    // interaction; the test emits it itself so the window handles the choice as a user's.
    emit chooser->activated(separator);
    QCOMPARE(chooser->currentText(), expected);
    QCOMPARE(window->currentTemplate(), expected);
}

void TestWaybillEntryWindow::templateSwitchPlacesAndProposes()
{
    addFullTemplate();
    insertTemplate(main(), "无单号模板", true);
    // A second template that places only the sender name and not the waybill number.
    PlacementStore(main()).writePlacement("无单号模板", loadItemCatalogue(main()).at(C::kSenderName).name,
                                          ItemPlacement{ComFont(), QRect(5, 5, 90, 20), ComTag(), true});
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kDemoTemplateName);
    auto* image = child<QLabel>(window, "Img_Panel");
    const QImage demoImage = image->pixmap().toImage();
    chooseTemplate(window, kFullTemplate);
    QCOMPARE(window->currentTemplate(), kFullTemplate);
    // Without an image of its own no form shows, never the one shown before.
    QVERIFY(!demoImage.isNull());
    QVERIFY(image->pixmap().isNull());
    QCOMPARE(window->editors().placedItems(), QSet<int>(kFullItems.begin(), kFullItems.end()));
    QVERIFY(!editor(window, 65)->isVisible());
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD101"));
    QCOMPARE(child<QLabel>(window, "Image1")->geometry(), QRect(700, 2, 22, 22));
    QCOMPARE(child<QLabel>(window, "Image2")->geometry(), QRect(730, 2, 22, 22));
    // A template that does not place the number keeps what the box held; one that places it
    // proposes its own (the demo template does not number: the box is emptied).
    type(window, C::kWaybillNumber, "X");
    chooseTemplate(window, "无单号模板");
    QCOMPARE(window->editors().placedItems(), QSet<int>{C::kSenderName});
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD101X"));
    chooseTemplate(window, kFullTemplate);
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD101"));
    chooseTemplate(window, kDemoTemplateName);
    QCOMPARE(text(window, C::kWaybillNumber), QString());
    // A template with a new image shows it.
    main().exec("UPDATE ReportExp SET PicImage=? WHERE FullName=?",
                {jpegBytes(Qt::red, QSize(300, 200)), kFullTemplate});
    chooseTemplate(window, kFullTemplate);
    QCOMPARE(image->pixmap().size(), QSize(300, 200));
}

void TestWaybillEntryWindow::templateListFollowsTheStore()
{
    WaybillEntryWindow* window = openWindow();
    auto* chooser = child<QComboBox>(window, "ComboBox1");
    const QString shown = window->currentTemplate();
    QVERIFY(!shown.isEmpty());
    QCOMPARE(chooser->findText("新模板"), -1);
    // Made in template management while the window is open.
    WaybillTemplate made;
    made.name = "新模板";
    made.frequentlyUsed = true;
    // A template added through the store while the window is open reaches the chooser. QTRY waits
    // for the update to arrive, and the template in use stays unchanged.
    const int code = TemplateStore(main()).insert(made);
    QTRY_VERIFY(chooser->findText("新模板") >= 0);
    QCOMPARE(window->currentTemplate(), shown);
    TemplateStore(main()).setDisabled(code, true);
    QTRY_COMPARE(chooser->findText("新模板"), -1);
    QCOMPARE(window->currentTemplate(), shown);
    // The template in use disabled: a new waybill goes on with one still offered.
    TemplateStore(main()).setDisabled(code, false);
    // Re-enables 新模板, then disables the template in use; the window moves to 新模板, which is still
    // offered.
    TemplateStore(main()).setDisabled(TemplateStore(main()).readByName(shown)->code, true);
    QTRY_COMPARE(window->currentTemplate(), QString("新模板"));
    QCOMPARE(chooser->findText(shown), -1);
}

void TestWaybillEntryWindow::everyTemplateShowsItsOwnForm_data()
{
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<QSize>("shown");
    // A large JPEG is shown at its full size. A PNG and a JPEG cut to 400 bytes are not decoded,
    // and an invalid QSize marks rows that expect the warning and an empty form.
    QTest::newRow("JPEG of 6000 × 6000") << jpegBytes(Qt::red, QSize(6000, 6000)) << QSize(6000, 6000);
    QTest::newRow("PNG") << pngBytes(QSize(300, 200)) << QSize();
    QTest::newRow("cut JPEG") << jpegBytes(Qt::red, QSize(300, 200)).left(400) << QSize();
}

void TestWaybillEntryWindow::everyTemplateShowsItsOwnForm()
{
    QFETCH(QByteArray, picture);
    QFETCH(QSize, shown);
    addFullTemplate();
    main().exec("UPDATE ReportExp SET PicImage=? WHERE FullName=?", {picture, kFullTemplate});
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kDemoTemplateName);
    auto* image = child<QLabel>(window, "Img_Panel");
    QCOMPARE(image->pixmap().size(), QSize(831, 480));
    if (!shown.isValid())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("form image of .* not decoded"));
    chooseTemplate(window, kFullTemplate);
    // An empty pixmap reports 0×0, which is the size expected when the image is not decoded.
    QCOMPARE(image->pixmap().size(), shown.isValid() ? shown : QSize(0, 0));
}

void TestWaybillEntryWindow::enterMovesInTabOrder()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    // The tab order holds exactly the placed editors, in the order of kFullItems.
    const QList<QWidget*> order = window->editors().tabOrder();
    QCOMPARE(order.size(), kFullItems.size());
    for (int i = 0; i < kFullItems.size(); ++i)
        QCOMPARE(order.at(i), editor(window, kFullItems.at(i)));
    // From a memo (no line break typed), a drop-down and the last editor back to the first.
    editor(window, C::kSenderAddress)->setFocus();
    // Return in the memo moves the focus to the sender's mobile and adds no line break, so the
    // memo's text stays empty.
    QTest::keyClick(editor(window, C::kSenderAddress), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), editor(window, C::kSenderMobile));
    QCOMPARE(text(window, C::kSenderAddress), QString());
    auto* province = qobject_cast<QComboBox*>(editor(window, C::kSenderProvince));
    province->setFocus();
    QTest::keyClick(province->lineEdit(), Qt::Key_Return);
    QVERIFY(holdsFocus(editor(window, C::kSenderCity)));
    editor(window, 84)->setFocus();
    // Enter on item 84, the last editor in the tab order, wraps the focus back to item 0.
    QTest::keyClick(editor(window, 84), Qt::Key_Enter);
    QVERIFY(holdsFocus(editor(window, 0)));
}

void TestWaybillEntryWindow::capitalDigitsMoveOn()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    // Items 63 and 64 take one capital digit each: typing 3 into 63 shows 叁 and moves the focus
    // straight on to 64.
    type(window, 63, "3");
    QCOMPARE(text(window, 63), QString("叁"));
    QCOMPARE(QApplication::focusWidget(), editor(window, 64));
    // A letter stays as typed and still moves on; 佰萬 is not placed, so the focus stays.
    type(window, 64, "a");
    QCOMPARE(text(window, 64), QString("a"));
    QCOMPARE(QApplication::focusWidget(), editor(window, 64));
    // A second character is not taken.
    type(window, 64, "7");
    QCOMPARE(text(window, 64), QString("a"));
    // Erasing the character moves on as well.
    editor(window, 63)->setFocus();
    // Backspace clears the single character and moves the focus on, just as typing does.
    QTest::keyClick(editor(window, 63), Qt::Key_Backspace);
    QCOMPARE(text(window, 63), QString());
    QCOMPARE(QApplication::focusWidget(), editor(window, 64));
}

void TestWaybillEntryWindow::amountsInCapitals()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    type(window, C::kAmountPayable, "123.5");
    // The expected text comes from the same amountInCapitals helper, so the test checks that the
    // window uses it, not the wording it produces.
    QCOMPARE(text(window, C::kAmountPayableInCapitals), amountInCapitals(123.5));
    // Not a number: the capitals stay as they were.
    type(window, C::kAmountPayable, "元");
    QCOMPARE(text(window, C::kAmountPayableInCapitals), amountInCapitals(123.5));
    // 代收款(大写) is not placed: it is not written.
    type(window, C::kCashOnDelivery, "88");
    QCOMPARE(text(window, C::kCashOnDeliveryInCapitals), QString());
}

void TestWaybillEntryWindow::calendarSetsDateParts()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    // Setting the calendar to 2025-02-07 fills the date parts with zero-padded text: "2025", "02"
    // and "07".
    window->editors().setDate(C::kCalendar, QDate(2025, 2, 7));
    QCOMPARE(text(window, C::kYear), QString("2025"));
    QCOMPARE(text(window, C::kMonth), QString("02"));
    QCOMPARE(text(window, C::kDay), QString("07"));
}

void TestWaybillEntryWindow::provinceCityTownCascade()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    const DistrictStore districts(main());
    const QStringList provinces = districts.provinces();
    // More than 30 provinces shows that the district table is loaded before the lists are
    // compared.
    QVERIFY(provinces.size() > 30);
    QCOMPARE(window->editors().list(C::kSenderProvince), provinces);
    QCOMPARE(window->editors().list(C::kRecipientProvince), provinces);
    const QString province = QStringLiteral("浙江省");
    QVERIFY(provinces.contains(province));
    for (int p : {C::kSenderProvince, C::kRecipientProvince}) {
        // The city and town drop-downs follow each province drop-down at item offsets +1 and +2.
        const int cityItem = p + 1, townItem = p + 2;
        type(window, p, province);
        const QStringList cities = districts.cities(province);
        QCOMPARE(window->editors().list(cityItem), cities);
        type(window, cityItem, cities.first());
        QCOMPARE(window->editors().list(townItem), districts.towns(province, cities.first()));
        QVERIFY(!window->editors().list(townItem).isEmpty());
        type(window, townItem, "某镇");
        // Another province: new cities, the town list and text emptied.
        type(window, p, provinces.first());
        QCOMPARE(window->editors().list(cityItem), districts.cities(provinces.first()));
        QCOMPARE(window->editors().list(townItem), QStringList());
        QCOMPARE(text(window, townItem), QString());
    }
}

void TestWaybillEntryWindow::searchGridFindsAndFills()
{
    addFullTemplate();
    addContacts();
    // Gives 张三 an address, a mobile and an e-mail; the address and mobile appear in grid columns 6
    // and 7, and the e-mail fills item 11.
    main().exec("UPDATE Ztype SET ZY8=?,ZY9=?,ZY11=? WHERE FLCode=?",
                {"解放路1号", "13900000000", "a@b.c", "7000100001"});
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    QTableView* grid = window->searchGrid();
    type(window, C::kSenderChooser, "张");
    QVERIFY(grid->isVisible());
    const QRect chooserBox = editor(window, C::kSenderChooser)->geometry();
    // The grid drops down directly under the chooser. QRect::bottom is top + height − 1, so bottom
    // + 1 is the first pixel below the chooser. The grid is 250 pixels high.
    QCOMPARE(grid->geometry().topLeft(), QPoint(chooserBox.left(), chooserBox.bottom() + 1));
    QCOMPARE(grid->height(), 250);
    QCOMPARE(rowCount(grid), 2);
    QCOMPARE(cellText(grid, 0, 0), QString("1"));
    QCOMPARE(cellText(grid, 0, 1), QString("张三"));
    QCOMPARE(cellText(grid, 0, 2), QString("顺达公司"));
    QCOMPARE(cellText(grid, 0, 6), QString("解放路1号"));
    QCOMPARE(cellText(grid, 0, 7), QString("13900000000"));
    QCOMPARE(cellText(grid, 1, 1), QString("张小明"));
    // Pinyin initials find the name too.
    type(window, C::kSenderChooser, "zs");
    QCOMPARE(rowCount(grid), 1);
    QCOMPARE(cellText(grid, 0, 1), QString("张三"));
    // The company box searches companies.
    type(window, C::kSenderCompany, "物流");
    QCOMPARE(rowCount(grid), 1);
    QCOMPARE(cellText(grid, 0, 1), QString("李四"));
    // Narrows the search to the single row 张三 before the double click on row 0.
    type(window, C::kSenderChooser, "张三");
    // Double click fills the sender, placed or not, and hides the grid.
    doubleClickRow(grid, 0);
    QTRY_VERIFY(!grid->isVisible());
    QCOMPARE(text(window, C::kSenderName), QString("张三"));
    QCOMPARE(text(window, C::kSenderChooser), QString("张三"));
    QCOMPARE(text(window, C::kSenderCompany), QString("顺达公司"));
    QCOMPARE(text(window, C::kSenderAddress), QString("解放路1号"));
    // Item 11 is not in kFullItems, yet it is still filled from the contact.
    QCOMPARE(text(window, 11), QString("a@b.c"));
    // Clicking the form hides the grid; the keyboard reaches it from the chooser.
    type(window, C::kSenderChooser, "李");
    QVERIFY(grid->isVisible());
    // A click at (5, 300) on the form image hides the grid.
    QTest::mouseClick(child<QLabel>(window, "Img_Panel"), Qt::LeftButton, {}, QPoint(5, 300));
    QVERIFY(!grid->isVisible());
    type(window, C::kSenderChooser, "李");
    // Down in the chooser's edit line moves the focus into the grid, and Return takes the current
    // row; 李 matches only 李四.
    QTest::keyClick(qobject_cast<QComboBox*>(editor(window, 0))->lineEdit(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), grid);
    QTest::keyClick(grid, Qt::Key_Return);
    QVERIFY(!grid->isVisible());
    QCOMPARE(text(window, C::kSenderName), QString("李四"));
    // Typing goes on after the chooser.
    QCOMPARE(QApplication::focusWidget(), editor(window, C::kSenderName));
    // Escape closes the grid and returns to the chooser.
    type(window, C::kSenderChooser, "张");
    QTest::keyClick(qobject_cast<QComboBox*>(editor(window, 0))->lineEdit(), Qt::Key_Down);
    // Escape takes no row, so the sender name stays 李四 from the previous pick.
    QTest::keyClick(grid, Qt::Key_Escape);
    QVERIFY(!grid->isVisible());
    QVERIFY(holdsFocus(editor(window, C::kSenderChooser)));
    QCOMPARE(text(window, C::kSenderName), QString("李四"));
}

void TestWaybillEntryWindow::emptySearchRowKeepsTypedValues()
{
    addFullTemplate();
    addContacts();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    // Presets items 1 to 16. A name with no match gives one empty row across all nine columns, and
    // taking that row keeps every typed value and the chooser text.
    for (int item = 1; item <= 16; ++item)
        window->editors().setText(item, QStringLiteral("typed%1").arg(item));
    type(window, C::kSenderChooser, "无此人");
    QTableView* grid = window->searchGrid();
    QVERIFY(grid->isVisible());
    QCOMPARE(rowCount(grid), 1);
    for (int c = 0; c < 9; ++c)
        QCOMPARE(cellText(grid, 0, c), QString());
    doubleClickRow(grid, 0);
    QTRY_VERIFY(!grid->isVisible());
    QCOMPARE(text(window, C::kSenderChooser), QString("无此人"));
    for (int item = 1; item <= 16; ++item)
        QCOMPARE(text(window, item), QStringLiteral("typed%1").arg(item));
}

void TestWaybillEntryWindow::searchGridHeadersFollowTheSide()
{
    addFullTemplate();
    addContacts();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    QTableView* grid = window->searchGrid();
    type(window, C::kRecipientChooser, "张");
    // Searching from the recipient chooser relabels the headers for the recipient side; the grid
    // keeps its nine columns.
    QCOMPARE(headerText(grid, 1), QString("收件人"));
    QCOMPARE(headerText(grid, 8), QString("收件电话"));
    QCOMPARE(grid->model()->columnCount(), 9);
    // For 张, row 1 is 张小明, following the row order seen in the sender search. Filling the
    // recipient leaves the sender untouched.
    doubleClickRow(grid, 1);
    QCOMPARE(text(window, C::kRecipientName), QString("张小明"));
    QCOMPARE(text(window, C::kSenderName), QString());
    type(window, C::kSenderChooser, "张");
    QCOMPARE(headerText(grid, 1), QString("寄件人"));
    QCOMPARE(headerText(grid, 5), QString("寄件区镇"));
}

void TestWaybillEntryWindow::fillFromContactSetsSixteenValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("first");
    // The first item of each side: the sender's editors start at 0, the recipient's at 19.
    QTest::newRow("sender") << int(ContactKind::Sender) << 0;
    QTest::newRow("recipient") << int(ContactKind::Recipient) << 19;
}

void TestWaybillEntryWindow::fillFromContactSetsSixteenValues()
{
    QFETCH(int, kind);
    QFETCH(int, first);
    // Inserts one contact with twenty columns: FLCode, FLGroup, PaLi, YN and the table's sixteen
    // field columns holding v1 to v16. The twenty placeholders match these values one for one.
    const ContactTable& table = ContactTable::of(ContactKind(kind));
    QStringList columns;
    for (int i = 1; i <= 16; ++i)
        columns << table.fieldColumn(i);
    QVariantList values{"7000100009", "70001", 9, false};
    for (const QString& v : sixteen("v"))
        values << v;
    main().exec(QStringLiteral("INSERT INTO %1(FLCode,FLGroup,PaLi,YN,%2) VALUES(%3)")
                    .arg(table.table(), columns.join(','), QStringList(20, "?").join(',')),
                values);
    WaybillEntryWindow* window = openWindow();
    // Item first + 17 lies just past the sixteen fields and must keep its text.
    window->editors().setText(first + 17, "untouched");
    QVERIFY(window->fillFromContact(ContactKind(kind), "7000100009"));
    // The chooser at item first shows v1, the same value as item first + 1.
    QCOMPARE(text(window, first), QString("v1"));
    for (int field = 1; field <= 16; ++field)
        QCOMPARE(text(window, first + field), QStringLiteral("v%1").arg(field));
    QCOMPARE(text(window, first + 17), QString("untouched"));
    // An unknown code returns false and leaves the earlier values in place.
    QVERIFY(!window->fillFromContact(ContactKind(kind), "nobody"));
    QCOMPARE(text(window, first + 1), QString("v1"));
}

void TestWaybillEntryWindow::pasteSetsNineValues()
{
    WaybillEntryWindow* window = openWindow();
    // Presets items 0 to 36 with "old", covering both sides, so any item a paste does not write
    // still shows "old".
    for (int item = 0; item <= 36; ++item)
        window->editors().setText(item, "old");
    const QStringList texts{"公司",      "王五", "浙江省", "杭州市", "西湖区",
                            "文三路1号", "139",  "0571-1", "310000"};
    window->pasteSender(texts);
    window->pasteRecipient(texts);
    for (int first : {0, 19}) {
        // Maps the nine pasted texts to items. Text 0 goes to first + 2; text 1 goes to first and
        // first + 1; texts 2 to 8 go to first + 5 through first + 10 and then first + 12. For the
        // recipient, first = 19, so "310000" lands in item 31.
        const QList<int> set{first + 2, first,     first + 1, first + 5,  first + 6,
                             first + 7, first + 8, first + 9, first + 10, first + 12};
        const QStringList expected{"公司",   "王五",      "王五", "浙江省", "杭州市",
                                   "西湖区", "文三路1号", "139",  "0571-1", "310000"};
        for (int i = 0; i < set.size(); ++i)
            QCOMPARE(text(window, set.at(i)), expected.at(i));
        // Items the paste does not cover keep the preset text.
        for (int item : {first + 3, first + 4, first + 11, first + 13, first + 16})
            QCOMPARE(text(window, item), QString("old"));
    }
}

void TestWaybillEntryWindow::newWaybillEmptiesAndProposes()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    type(window, C::kSenderName, "张三");
    window->editors().setTicked(84, true);
    window->editors().setDate(C::kCalendar, QDate(2020, 1, 1));
    // The counter is changed to 555 behind the window's back; 新增 then proposes KD556, so the
    // proposal is read from the store when the button is clicked.
    main().exec("UPDATE ReportExp SET Numbe=? WHERE FullName=?", {"555", kFullTemplate});
    button(window, 1)->click();
    QCOMPARE(text(window, C::kSenderName), QString());
    QVERIFY(!window->editors().ticked(84));
    QCOMPARE(window->editors().date(C::kCalendar), QDate::currentDate());
    QCOMPARE(text(window, C::kYear), QDate::currentDate().toString("yyyy"));
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD556"));
    QVERIFY(child<QComboBox>(window, "ComboBox1")->isEnabled());
}

void TestWaybillEntryWindow::savedWaybillIsShownForPrintOnly()
{
    addFullTemplate();
    WaybillRecord record;
    record.setTemplateName(kFullTemplate);
    record.setAddDate(QDate::currentDate());
    record.setItemValue(C::kSenderName, "张三");
    record.setItemValue(C::kRecipientName, "李四");
    record.setItemValue(C::kWaybillNumber, "SF999");
    record.setItemValue(11, "a@b.c");
    record.setItemValue(C::kCalendar, QDate(2024, 5, 6));
    record.setItemValue(84, true);
    // insert returns the serial under which the record was stored, and the window is then opened
    // by that serial.
    const int serial = WaybillStore(main()).insert(record);

    WaybillEntryWindow* window = openSavedWaybill(*m_frame, *m_context, serial);
    QVERIFY(window);
    QCOMPARE(window->modeCode(), QString("JYLC_CK"));
    QCOMPARE(window->currentTemplate(), kFullTemplate);
    QCOMPARE(text(window, C::kWaybillNumber), QString("SF999"));
    // Opening a saved waybill also fills each chooser with the stored name.
    QCOMPARE(text(window, C::kSenderChooser), QString("张三"));
    QCOMPARE(text(window, C::kSenderName), QString("张三"));
    QCOMPARE(text(window, C::kRecipientChooser), QString("李四"));
    QCOMPARE(text(window, 11), QString("a@b.c"));
    QCOMPARE(window->editors().date(C::kCalendar), QDate(2024, 5, 6));
    QVERIFY(window->editors().ticked(84));
    QVERIFY(!window->searchGrid()->isVisible());
    QVERIFY(!child<QComboBox>(window, "ComboBox1")->isEnabled());
    // The saving and entry buttons are disabled, while preview, print, offset and close stay
    // enabled, and the template chooser is locked.
    for (int n : {1, 2, 3, 4, 5, 8})
        QVERIFY2(!button(window, n)->isEnabled(), qPrintable(button(window, n)->text()));
    for (int n : {6, 7, 10, 12})
        QVERIFY2(button(window, n)->isEnabled(), qPrintable(button(window, n)->text()));
    // Its template's current number was not advanced by showing it.
    QCOMPARE(main().scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {kFullTemplate}).toString(),
             QString("100"));
}

void TestWaybillEntryWindow::unknownOrUnreadableSerialOpensNothing_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<QString>("tip");
    QTest::newRow("unknown serial") << false << "流水号为【4711】的快递单不存在";
    // The driver's words and the statement go to the log; the user reads what failed and why.
    QTest::newRow("database error") << true << "快递单读取不成功：数据库出错";
}

void TestWaybillEntryWindow::unknownOrUnreadableSerialOpensNothing()
{
    QFETCH(bool, unreadable);
    QFETCH(QString, tip);
    if (unreadable) {
        // Renaming ExpressList makes the read fail; the table is renamed back at the end of the
        // case.
        main().exec("ALTER TABLE ExpressList RENAME TO ExpressListGone");
        // The expected warning must start with the given text and name the ExpressList table.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^saved waybill not opened : .*ExpressList"));
    }
    ModalDriver driver;
    // The tip is modal, so its answer is queued before the call that raises it.
    driver.confirmTip();
    QVERIFY(!openSavedWaybill(*m_frame, *m_context, 4711));
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{tip});
    // No entry window tab is left behind by the failed open.
    QTRY_VERIFY(!m_frame->tabKeys().contains("PFkdd"));
    if (unreadable)
        main().exec("ALTER TABLE ExpressListGone RENAME TO ExpressList");
}

void TestWaybillEntryWindow::mostRecentWindowIsCurrent()
{
    QCOMPARE(WaybillEntryWindow::current(), nullptr);
    WaybillEntryWindow* first = openWindow();
    QCOMPARE(WaybillEntryWindow::current(), first);
    WaybillEntryWindow* second = openWindow();
    // The second window's name gets the suffix _1, so both windows can share the frame.
    QCOMPARE(second->objectName(), QString("Fkdd_1"));
    QCOMPARE(WaybillEntryWindow::current(), second);
    // Bringing the first forward makes it the one worked in.
    m_frame->selectWindowTab(first->objectName());
    // Selecting a window's tab makes that window current; QTRY waits for the activation to be
    // processed.
    QTRY_COMPARE(WaybillEntryWindow::current(), first);
    m_frame->selectWindowTab(second->objectName());
    QTRY_COMPARE(WaybillEntryWindow::current(), second);
    second->close();
    // Closing the current window makes the other open one current again.
    QTRY_COMPARE(WaybillEntryWindow::current(), first);
}

void TestWaybillEntryWindow::recognitionPastesIntoTheWindowWorkedIn()
{
    WaybillEntryWindow* first = openWindow();
    WaybillEntryWindow* second = openWindow();
    QCOMPARE(WaybillEntryWindow::current(), second);
    ModalDriver driver;
    // The answer fills three fields of the recognition dialog and presses XPButton5. The values
    // land in first, the window whose button was clicked, even though second is current.
    driver.answer("XPButton5", [](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("Edit2")->setText("王五");
        dialog->findChild<QLineEdit*>("Edit3")->setText("浙江省");
        dialog->findChild<QLineEdit*>("Edit7")->setText("13800000000");
    });
    button(first, 2)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"Fdzxb"});
    QCOMPARE(text(first, C::kSenderName), QString("王五"));
    QCOMPARE(text(first, C::kSenderProvince), QString("浙江省"));
    QCOMPARE(text(first, C::kSenderMobile), QString("13800000000"));
    QCOMPARE(text(second, C::kSenderName), QString());
    // Pressing XPButton4 instead pastes into the recipient side.
    driver.answer("XPButton4",
                  [](QWidget* dialog) { dialog->findChild<QLineEdit*>("Edit2")->setText("赵六"); });
    button(second, 2)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(text(second, C::kRecipientName), QString("赵六"));
    QCOMPARE(text(first, C::kRecipientName), QString());
}

void TestWaybillEntryWindow::pickersOpenFromIconsAndChoosers()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    ModalDriver driver;
    // Queues three answers that name no button, one for each picker opened below.
    driver.answer(QString()).answer(QString()).answer(QString());
    QTest::mouseClick(child<QLabel>(window, "Image1"), Qt::LeftButton);
    QTRY_COMPARE(driver.windows().size(), 1);
    QTest::mouseClick(child<QLabel>(window, "Image2"), Qt::LeftButton);
    QTRY_COMPARE(driver.windows().size(), 2);
    // A chooser's arrow opens the picker instead of a list.
    window->editors().comboBox(C::kRecipientCompany)->showPopup();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList({"FzyxxSL", "FdwxxSL", "FdwxxSL"}));
    QCOMPARE(m_context->openedFrom(), QString("KDD"));
}

void TestWaybillEntryWindow::previewAndOffsetDialogs()
{
    WaybillEntryWindow* window = openWindow();
    type(window, C::kSenderName, "张三");
    ModalDriver driver;
    // Two answers in order: one for the preview dialog and one pressing TC in the offset dialog.
    driver.answer(QString()).answer("TC");
    button(window, 6)->click();
    QTRY_COMPARE(driver.windows().size(), 1);
    button(window, 10)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList({"ReportPreview", "Fztpy"}));
}

void TestWaybillEntryWindow::designerMovesTheEditors()
{
    WaybillEntryWindow* window = openWindow();
    type(window, C::kSenderName, "张三");
    const QString template_ = window->currentTemplate();
    ModalDriver driver;
    // What a save in the designer leaves behind: the sender's box elsewhere.
    driver.answer("Button2", [this, template_](QWidget*) {
        main().exec("UPDATE ReportSub SET ComLeft=?,ComTop=? WHERE FullName=? AND ItemName=?",
                    {321, 234, template_, "寄件人"});
    });
    button(window, 11)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"Fkddtz"});
    QCOMPARE(m_context->openedFrom(), QString("KDD"));
    QCOMPARE(window->editors().editor(C::kSenderName)->pos(), QPoint(321, 234));
    QCOMPARE(text(window, C::kSenderName), QString("张三"));
}

void TestWaybillEntryWindow::saveThenNewWaybill()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    type(window, C::kSenderName, "张三");
    type(window, C::kRecipientName, "李四");
    // The address contains an apostrophe, and the DW8 check shows it is stored unchanged.
    type(window, C::kRecipientAddress, "解放路'1号");
    window->editors().setText(11, "not placed");
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD101"));
    ModalDriver driver;
    driver.confirmTip();
    // Button 5 is 保存; its success tip is confirmed by the queued answer.
    button(window, 5)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存成功"});
    QCOMPARE(driver.tipKinds(), QStringList{"Asterisk"});
    // read(1) expects this save to have been given serial 1.
    const std::optional<WaybillRecord> saved = WaybillStore(main()).read(1);
    QVERIFY(saved);
    QCOMPARE(saved->templateName(), kFullTemplate);
    // Stored columns: ZY1 holds the sender name, DW1 the recipient name, DW8 the recipient
    // address, ZY11 the unplaced item 11 and QT4 the waybill number.
    QCOMPARE(saved->text("ZY1"), QString("张三"));
    QCOMPARE(saved->text("DW1"), QString("李四"));
    QCOMPARE(saved->text("DW8"), QString("解放路'1号"));
    QCOMPARE(saved->text("ZY11"), QString("not placed"));
    QCOMPARE(saved->text("QT4"), QString("KD101"));
    // Saving advanced the template's counter from 100 to 101.
    QCOMPARE(main().scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {kFullTemplate}).toString(),
             QString("101"));
    // The save also adds the sender and the recipient to the contacts under group 00000, once
    // each.
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM Ztype WHERE ZY1=? AND FLGroup=?", {"张三", "00000"}), 1);
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM Btype WHERE DW1=? AND FLGroup=?", {"李四", "00000"}), 1);
    // Saved once: the saving controls wait for "新增"; printing stays.
    QVERIFY(!child<QComboBox>(window, "ComboBox1")->isEnabled());
    for (int n : {2, 3, 4, 5, 8})
        QVERIFY2(!button(window, n)->isEnabled(), qPrintable(button(window, n)->text()));
    for (int n : {1, 6, 7, 10})
        QVERIFY(button(window, n)->isEnabled());
    // 新增 unlocks the controls and proposes KD102, one past the counter the save left at 101.
    button(window, 1)->click();
    QVERIFY(child<QComboBox>(window, "ComboBox1")->isEnabled());
    for (int n : {2, 3, 4, 5, 8})
        QVERIFY(button(window, n)->isEnabled());
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD102"));
    QCOMPARE(text(window, C::kSenderName), QString());
}

void TestWaybillEntryWindow::saveRefusalsChangeNothing_data()
{
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<QString>("message");
    // A sender name of only spaces counts as empty.
    QTest::newRow("no sender") << ""
                               << "  "
                               << "李四"
                               << "【寄件人】不能为空";
    QTest::newRow("no recipient") << ""
                                  << "张三"
                                  << ""
                                  << "【收件人】不能为空";
    // The name box is read last: a name typed into the chooser alone is no sender.
    QTest::newRow("chooser only") << "王五"
                                  << ""
                                  << "李四"
                                  << "【寄件人】不能为空";
}

void TestWaybillEntryWindow::saveRefusalsChangeNothing()
{
    QFETCH(QString, chooser);
    QFETCH(QString, sender);
    QFETCH(QString, recipient);
    QFETCH(QString, message);
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    // setText is used instead of typing, so no search grid opens while the values are prepared.
    window->editors().setText(C::kSenderChooser, chooser);
    window->editors().setText(C::kSenderName, sender);
    window->editors().setText(C::kRecipientName, recipient);
    ModalDriver driver;
    driver.confirmTip();
    button(window, 5)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{message});
    // A refusal writes nothing: no waybill, no contact and no counter change. The texts and the
    // proposed number stay, and the buttons stay enabled.
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM ExpressList"), 0);
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM Ztype WHERE FLGroup=?", {"00000"}), 0);
    QCOMPARE(main().scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {kFullTemplate}).toString(),
             QString("100"));
    QCOMPARE(text(window, C::kSenderName), sender);
    QCOMPARE(text(window, C::kRecipientName), recipient);
    QCOMPARE(text(window, C::kWaybillNumber), QString("KD101"));
    for (int n : {2, 3, 4, 5, 8})
        QVERIFY(button(window, n)->isEnabled());
}

void TestWaybillEntryWindow::quickSaves()
{
    addFullTemplate();
    WaybillEntryWindow* window = openWindow();
    chooseTemplate(window, kFullTemplate);
    type(window, C::kSenderName, "张三");
    type(window, C::kSenderCompany, "顺达公司");
    ModalDriver driver;
    // Three tips are queued, one for each quick-save click below.
    driver.confirmTip().confirmTip().confirmTip();
    // The first 保存寄件人 succeeds; the second reports that the same sender already exists; 保存收件人 is
    // refused because the recipient is empty.
    button(window, 3)->click();
    QTRY_COMPARE(driver.tipTexts().size(), 1);
    button(window, 3)->click();
    QTRY_COMPARE(driver.tipTexts().size(), 2);
    button(window, 4)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList({"保存成功", "已有相同寄件人的【张三】", "【收件人】不能为空"}));
    // Exactly one sender row holds both the name and the company.
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM Ztype WHERE ZY1=? AND ZY2=? AND FLGroup=?",
                   {"张三", "顺达公司", "00000"}),
             1);
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM Btype WHERE FLGroup=?", {"00000"}), 0);
    // Quick saves leave the window's controls as they were.
    for (int n : {2, 3, 4, 5, 8})
        QVERIFY(button(window, n)->isEnabled());
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM ExpressList"), 0);
}

void TestWaybillEntryWindow::printAndSavePrintsAfterARefusal()
{
    WaybillEntryWindow* window = openWindow();
    type(window, C::kSenderName, "张三");
    ModalDriver driver;
    // The refusal, then the print dialog (closed).
    driver.confirmTip().answer(QString());
    // 打印并保存 reports the refusal but still opens the print dialog, and no waybill is written.
    button(window, 8)->click();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"【收件人】不能为空"});
    QCOMPARE(driver.windows().size(), 2);
    QCOMPARE(count(main(), "SELECT COUNT(*) FROM ExpressList"), 0);
}

// QTEST_MAIN supplies main() and runs the test slots; the moc include provides the meta-object for
// the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestWaybillEntryWindow)
#include "tst_waybill_entry_window.moc"
