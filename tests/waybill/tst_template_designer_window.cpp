/*
 * Drives the TemplateDesignerWindow (object name Fkddtz) through its widgets, once for each
 * database engine. The tests click, drag and press keys on the canvas frames, the item list, the
 * number edits with their spin buttons, the font and format controls, and the save, close and
 * test-print buttons. init builds an AdminHome for the engine row, adds the demo template 示例模板 to
 * the main database and opens the designer on it; cleanup destroys window, context and home in
 * that order. The helpers find controls by object name and pick ticked items from the window's
 * document. clickBox hits a box through its frame when it has one, otherwise at its screen
 * rectangle. Modal prompts are answered ahead of time with ModalDriver, and stored results are
 * checked through PlacementStore, raw ReportSub queries and the layout store.
 */
#include "../admin/admin_fixture.h"
#include "administrator_context.h"
#include "db/sql_values.h"
#include "engine_rows.h"
#include "grid_cells.h"
#include "modal_driver.h"
#include "mouse_drag.h"
#include "pdf_words.h"
#include "report/ui/frame_widget.h"
#include "report/ui/page_canvas.h"
#include "report/ui/report_preview_window.h"
#include "shell/layout_store.h"
#include "shell/ui/main_window.h"
#include "shell/ui/screen_scale.h"
#include "waybill/calibration_page.h"
#include "waybill/demo_template.h"
#include "waybill/item_format.h"
#include "waybill/placement_store.h"
#include "waybill/template_design.h"
#include "waybill/template_store.h"
#include "waybill/ui/template_designer_window.h"
#include "waybill/ui/template_manager_window.h"
#include "waybill/ui/template_menu.h"
#include "waybill_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

const QString kDemo = QStringLiteral("示例模板");

// A missing child is logged with the window's object name and gives null rather than stopping the
// test.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return found;
}

} // namespace

class TestTemplateDesignerWindow : public QObject
{
    Q_OBJECT

private slots:
    // initTestCase_data makes the engine column global, so every test runs once per engine and
    // init reads it with QFETCH_GLOBAL.
    void initTestCase_data() { addEngineRows(); }
    void init();
    void cleanup();

    void showsTheTemplateWithEveryControl();
    void clickFramesTheBoxAndDragMovesIt();
    void bottomRightHandleResizesAndUndoRedo();
    void spinButtonsStepInTheirDirections();
    void formatControlsWriteComTagAndComFont();
    void deleteUnticksAndSaveStoresShowNo();
    void tickingAnItemWithoutRowShowsItAtTheDefaults();
    void severalBoxesMoveTogether();
    void shiftDownFocusesTheSelectedEntrysBoxFirst();
    void formatChangesApplyToEverySelectedBoxInOneStep();
    void fontChooserListsTheTemplatesFontsFirst();
    void passingThroughTheChoosersChangesNoBox();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void closingWithoutChangesAsksNothing();
    void failingSaveKeepsTheChanges();
    void splitterStaysInItsBounds();
    void layoutMarginKeepsRoomBelowAndRight();
    void testPrintShowsTheCalibrationPage();
    void testPrintKeepsTheFormOnThePaper();
    void oneSelectionForListCanvasAndControls();
    void undoAndRedoWhereverTheFocusIs_data();
    void undoAndRedoWhereverTheFocusIs();
    void numberBoxesReplaceTheirWholeText();
    void tickedItemComesToTheFrontSelected();
    void narrowWindowKeepsItsButtons();
    void showsTheLargestAcceptedForm();
    void unreadableLayoutIsNotOpened_data();
    void unreadableLayoutIsNotOpened();

private:
    // The main database of the context built in init.
    const Database& main() const { return m_context->data()->main(); }
    void openDesigner();
    QListWidget* list() const { return child<QListWidget>(m_window.get(), "CheckListBox1"); }
    QLineEdit* edit(int n) const { return child<QLineEdit>(m_window.get(), QString("Edit%1").arg(n)); }
    QStringList edits() const;
    // A ticked item of the demo form; `nth` counts from 0.
    QString shownItem(int nth = 0) const;
    // Reads the box from the window's document, so it reflects the model rather than the frame
    // widget.
    QRect boxOf(const QString& name) const { return m_window->document().item(name)->box; }
    // The first entry of the list that is not ticked.
    QListWidgetItem* untickedEntry() const;
    void clickBox(const QString& name, Qt::KeyboardModifiers modifiers = {});
    void clickButton(const QString& name);
    void spinClick(int number, bool up);

    std::unique_ptr<AdminHome> m_home;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<TemplateDesignerWindow> m_window;
};

void TestTemplateDesignerWindow::init()
{
    QFETCH_GLOBAL(int, engine);
    m_home = std::make_unique<AdminHome>(Engine(engine));
    m_context = m_home->context();
    // The demo template must exist before the window is built, since construction already loads
    // the layout.
    addDemoTemplate(main());
    openDesigner();
}

void TestTemplateDesignerWindow::cleanup()
{
    // The window goes first, then the context it was given, then the home that made the context.
    m_window.reset();
    m_context.reset();
    m_home.reset();
}

void TestTemplateDesignerWindow::openDesigner()
{
    m_window = std::make_unique<TemplateDesignerWindow>(*m_context, kDemo, nullptr);
    m_window->show();
    // Tests click and type into the window, so it must be exposed first.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

QStringList TestTemplateDesignerWindow::edits() const
{
    return {edit(1)->text(), edit(2)->text(), edit(3)->text(), edit(4)->text()};
}

QString TestTemplateDesignerWindow::shownItem(int nth) const
{
    // Icons are skipped, and nth-- is only evaluated for visible non-icon items, so nth counts
    // only those.
    for (const DesignItem& item : m_window->document().items())
        if (item.visible && !TemplateDesign::isIcon(item) && nth-- == 0)
            return item.name;
    return {};
}

QListWidgetItem* TestTemplateDesignerWindow::untickedEntry() const
{
    for (int i = 0; i < list()->count(); ++i)
        if (list()->item(i)->checkState() == Qt::Unchecked)
            return list()->item(i);
    return nullptr;
}

void TestTemplateDesignerWindow::clickBox(const QString& name, Qt::KeyboardModifiers modifiers)
{
    PageCanvas* canvas = m_window->canvas();
    // A framed box takes clicks on its FrameWidget, which lies over the canvas; otherwise the
    // canvas is clicked at the centre of the box's screen rectangle.
    if (FrameWidget* frame = canvas->frameOf(name)) {
        QTest::mouseClick(frame, Qt::LeftButton, modifiers, frame->rect().center());
        return;
    }
    QTest::mouseClick(canvas, Qt::LeftButton, modifiers, canvas->screenBox(name).center());
}

void TestTemplateDesignerWindow::clickButton(const QString& name)
{
    QTest::mouseClick(child<QAbstractButton>(m_window.get(), name), Qt::LeftButton);
}

void TestTemplateDesignerWindow::spinClick(int number, bool up)
{
    auto* spin = child<QWidget>(m_window.get(), QString("SpinButton%1").arg(number));
    QTest::mouseClick(child<QToolButton>(spin, up ? "UpButton" : "DownButton"), Qt::LeftButton);
}

void TestTemplateDesignerWindow::showsTheTemplateWithEveryControl()
{
    QCOMPARE(m_window->objectName(), QString("Fkddtz"));
    QCOMPARE(m_window->windowTitle(), QString("快递单设计调整"));
    // Every control must exist under its object name, since the tests and helpers find them that
    // way.
    for (const char* name :
         {"T_Panel",       "Label2",      "C2",        "C3",          "FrB1",        "FrB2",
          "FrB3",          "FrB4",        "FrB5",      "FrB6",        "Edit1",       "Edit2",
          "Edit3",         "Edit4",       "Edit5",     "SpinButton1", "SpinButton2", "SpinButton3",
          "SpinButton4",   "SpinButton5", "CheckBox1", "CheckBox2",   "Button1",     "Button2",
          "CheckListBox1", "Left_Panel",  "M_Panel",   "Img_Panel",   "UndoButton",  "RedoButton",
          "TestPrint"})
        QVERIFY2(m_window->findChild<QWidget*>(name), name);
    QCOMPARE(child<QLabel>(m_window.get(), "Label2")->text(), kDemo);
    QCOMPARE(child<QPushButton>(m_window.get(), "Button1")->text(), QString("保存"));
    QCOMPARE(child<QPushButton>(m_window.get(), "Button2")->text(), QString("关闭"));
    QCOMPARE(child<QCheckBox>(m_window.get(), "CheckBox1")->text(), QString("是否打印"));
    QCOMPARE(child<QCheckBox>(m_window.get(), "CheckBox2")->text(), QString("自动缩小字体"));
    auto* sizes = child<QComboBox>(m_window.get(), "C3");
    // The size chooser holds 19 sizes, the last being 72.
    QCOMPARE(sizes->count(), 19);
    QCOMPARE(sizes->itemText(18), QString("72"));

    // One entry per catalogue item, ticked as the template's rows say; the picker rows are no entries.
    QCOMPARE(list()->count(), 104);
    const QHash<QString, ItemPlacement> rows = PlacementStore(main()).readPlacements(kDemo);
    int ticked = 0;
    for (int i = 0; i < list()->count(); ++i) {
        const QString name = list()->item(i)->text();
        // value() of a missing name gives a default placement, which is not shown, so an item
        // without a row must be unticked.
        const bool shown = rows.value(name).shown;
        QCOMPARE(list()->item(i)->checkState() == Qt::Checked, shown);
        QCOMPARE(m_window->document().item(name)->visible, shown);
        ticked += shown;
    }
    QVERIFY(ticked > 5);
    // The canvas takes the size of the demo's form image, which showsTheLargestAcceptedForm
    // varies.
    QCOMPARE(m_window->canvas()->backgroundSize(), QSize(831, 480));
    QCOMPARE(boxOf("点击收件人"), *PlacementStore(main()).readPickerIcon(kDemo, "点击收件人"));
    // A freshly opened window has an empty undo stack, so both buttons start disabled.
    QVERIFY(!child<QToolButton>(m_window.get(), "UndoButton")->isEnabled());
    QVERIFY(!child<QToolButton>(m_window.get(), "RedoButton")->isEnabled());
}

void TestTemplateDesignerWindow::clickFramesTheBoxAndDragMovesIt()
{
    const QString name = shownItem();
    const QRect before = boxOf(name);
    clickBox(name);
    FrameWidget* frame = m_window->canvas()->frameOf(name);
    QVERIFY(frame);
    // The frame widget's geometry comes from FrameGeometry::frameAround, not from the box itself.
    QCOMPARE(frame->geometry(), FrameGeometry::frameAround(before));
    QCOMPARE(list()->currentItem()->text(), name);
    // Edit1 to Edit4 show left, top, width and height.
    QCOMPARE(edits(), (QStringList{QString::number(before.left()), QString::number(before.top()),
                                   QString::number(before.width()), QString::number(before.height())}));

    dragBy(frame, frame->rect().center(), QPoint(10, 0));
    QCOMPARE(boxOf(name), before.translated(10, 0));
    QCOMPARE(frame->geometry(), FrameGeometry::frameAround(before.translated(10, 0)));
    QCOMPARE(edit(1)->text(), QString::number(before.left() + 10));
    QCOMPARE(m_window->canvas()->interaction(), PageCanvas::Interaction::Idle);
    QCOMPARE(m_window->document().undoStack()->count(), 1); // one step for the whole drag

    // The driver is armed before the click so the modal 保存成功 tip gets answered.
    ModalDriver driver;
    driver.confirmTip();
    clickButton("Button1");
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存成功"});
    QCOMPARE(PlacementStore(main()).readItemPlacement(kDemo, name).box.left(), before.left() + 10);
    // A successful save clears the modified flag and sets saved().
    QVERIFY(!m_window->document().isModified());
    QVERIFY(m_window->saved());
}

void TestTemplateDesignerWindow::bottomRightHandleResizesAndUndoRedo()
{
    const QString name = shownItem(1);
    const QRect before = boxOf(name);
    clickBox(name);
    FrameWidget* frame = m_window->canvas()->frameOf(name);
    // Dragging the bottom-right handle by (15, 6) keeps the top-left corner and grows the size by
    // the same amounts.
    dragBy(frame, frame->handleRect(FrameHandle::BottomRight).center(), QPoint(15, 6));
    const QRect after(before.topLeft(), before.size() + QSize(15, 6));
    QCOMPARE(boxOf(name), after);
    QCOMPARE(edit(3)->text(), QString::number(after.width()));
    QCOMPARE(edit(4)->text(), QString::number(after.height()));
    QCOMPARE(frame->geometry(), FrameGeometry::frameAround(after));

    QVERIFY(child<QToolButton>(m_window.get(), "UndoButton")->isEnabled());
    // Undoing back to the loaded state also clears the modified flag.
    QTest::keyClick(frame, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(boxOf(name), before);
    QCOMPARE(edit(3)->text(), QString::number(before.width()));
    QVERIFY(!m_window->document().isModified());
    QTest::keyClick(frame, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(boxOf(name), after);
    // The toolbar buttons work on the same undo stack as the shortcuts.
    clickButton("UndoButton");
    QCOMPARE(boxOf(name), before);
    clickButton("RedoButton");
    QCOMPARE(boxOf(name), after);
}

void TestTemplateDesignerWindow::spinButtonsStepInTheirDirections()
{
    const QString name = shownItem();
    clickBox(name);
    edit(1)->setText("35");
    // A typed number is applied on Return.
    QTest::keyClick(edit(1), Qt::Key_Return);
    QCOMPARE(boxOf(name).left(), 35);
    // The Up button lowers a position, so 35 becomes 34 and the box moves left; Down raises it.
    spinClick(1, true);
    QCOMPARE(edit(1)->text(), QString("34"));
    QCOMPARE(boxOf(name).left(), 34);
    spinClick(2, false);
    const QRect box = boxOf(name);
    QCOMPARE(edit(2)->text(), QString::number(box.top()));
    spinClick(3, true);
    QCOMPARE(boxOf(name).width(), box.width() - 1);
    spinClick(4, false);
    QCOMPARE(boxOf(name).height(), box.height() + 1);
    const int tab = ComTag::fromNumber(ItemFormatRules::tag(*m_window->document().item(name))).tabOrder();
    // Edit5 shows the tab order padded to three digits and writes it into the tag. Its Up button
    // adds one, unlike the position spins.
    spinClick(5, true);
    QCOMPARE(edit(5)->text(), QString("%1").arg(tab + 1, 3, 10, QChar('0'))); // characters 4-6 of ComTag
    QCOMPARE(ComTag::fromNumber(ItemFormatRules::tag(*m_window->document().item(name))).tabOrder(), tab + 1);
    // The tab order stays within 0 to 999.
    edit(5)->setText("0");
    QTest::keyClick(edit(5), Qt::Key_Return);
    // Down takes one away, but the tab order is held at 000.
    spinClick(5, false);
    QCOMPARE(edit(5)->text(), QString("000"));
    QCOMPARE(ComTag::fromNumber(ItemFormatRules::tag(*m_window->document().item(name))).tabOrder(), 0);

    // Typed sizes stay within a template's limits.
    edit(3)->setText("0");
    QTest::keyClick(edit(3), Qt::Key_Return);
    // A width of 0 is raised to 1.
    QCOMPARE(boxOf(name).width(), 1);
    edit(4)->setText("99999999");
    QTest::keyClick(edit(4), Qt::Key_Return);
    // An oversized height is cut to kMaxBoxPx.
    QCOMPARE(boxOf(name).height(), WaybillTemplate::kMaxBoxPx);

    // A text that is not a number does nothing; the boxes take only digits.
    edit(1)->clear();
    // The edit drops the letter and the minus sign as they are typed.
    QTest::keyClicks(edit(1), "4a-5");
    QCOMPARE(edit(1)->text(), QString("45"));
    // setText bypasses the typing filter; the spin then leaves both the text and the box alone,
    // with left still 34.
    edit(1)->setText("x");
    spinClick(1, true);
    QCOMPARE(edit(1)->text(), QString("x"));
    QCOMPARE(boxOf(name).left(), 34);
}

void TestTemplateDesignerWindow::formatControlsWriteComTagAndComFont()
{
    const QString name = shownItem();
    const double pointSize = m_window->document().item(name)->font.pointSize;
    const QString tabOrder = ItemFormatRules::read(*m_window->document().item(name)).tabOrder;
    clickBox(name);
    // Clicks only when the state differs, so each control ends up as wanted whatever the box
    // started with.
    auto setChecked = [this](const QString& control, bool on) {
        auto* button = child<QAbstractButton>(m_window.get(), control);
        if (button->isChecked() != on)
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(button->isChecked(), on);
    };
    // The resulting font and align show FrB1 to FrB3 as bold, italic and underline, and FrB5 as
    // centre.
    setChecked("FrB1", true);
    setChecked("FrB2", false);
    setChecked("FrB3", true);
    setChecked("FrB5", true);
    setChecked("CheckBox1", false);
    setChecked("CheckBox2", true);
    edit(5)->setText("12");
    QTest::keyClick(edit(5), Qt::Key_Return);
    const DesignItem* box = m_window->document().item(name);
    // Print off, shrink on and tab 12 give tag 101012, as in the ItemFormatRules test.
    QCOMPARE(ItemFormatRules::tag(*box), 101012);
    QVERIFY(box->font.bold && box->font.underline && !box->font.italic);
    QCOMPARE(box->align, ReportElement::Align::Center);
    QVERIFY(!child<QAbstractButton>(m_window.get(), "FrB4")->isChecked());

    auto* size = child<QComboBox>(m_window.get(), "C3");
    // The size is applied on the line edit's editingFinished signal, emitted here directly; "1x"
    // is not a whole number.
    size->setEditText("1x");
    emit size->lineEdit()->editingFinished();
    QCOMPARE(m_window->document().item(name)->font.pointSize, pointSize); // not a whole number: ignored
    size->setEditText("14");
    emit size->lineEdit()->editingFinished();
    QCOMPARE(m_window->document().item(name)->font.pointSize, 14.0);

    ModalDriver driver;
    driver.confirmTip();
    clickButton("Button1");
    QVERIFY(driver.allAnswered());
    const ItemPlacement stored = PlacementStore(main()).readItemPlacement(kDemo, name);
    QCOMPARE(stored.tag.toNumber(), 101012);
    const QString font =
        main()
            .scalar("SELECT ComFont FROM ReportSub WHERE FullName=? AND ItemName=?", {kDemo, name})
            .toString();
    QVERIFY(font.contains("[fsBold,fsUnderline]"));
    QVERIFY(font.contains("taCenter"));
    QCOMPARE(stored.font.pointSize(), 14);

    // The size change is undone first, then the tab order, and the controls follow.
    clickButton("UndoButton");
    QCOMPARE(m_window->document().item(name)->font.pointSize, pointSize);
    // After the undo, the chooser shows the restored size.
    QCOMPARE(size->currentText(), QString::number(pointSize));
    clickButton("UndoButton");
    QCOMPARE(edit(5)->text(), tabOrder);
}

void TestTemplateDesignerWindow::deleteUnticksAndSaveStoresShowNo()
{
    const QString name = shownItem();
    clickBox(name);
    // Delete on a frame unticks the item rather than removing its row.
    QTest::keyClick(m_window->canvas()->frameOf(name), Qt::Key_Delete);
    QVERIFY(!m_window->document().item(name)->visible);
    QCOMPARE(list()->findItems(name, Qt::MatchExactly).first()->checkState(), Qt::Unchecked);
    // A hidden box loses its frame, so no frame remains.
    QVERIFY(m_window->canvas()->frames().isEmpty());
    // The icons are not taken off the form.
    clickBox("点击收件人");
    QTest::keyClick(m_window->canvas()->frameOf("点击收件人"), Qt::Key_Delete);
    QVERIFY(m_window->document().item("点击收件人")->visible);

    ModalDriver driver;
    driver.confirmTip();
    clickButton("Button1");
    QVERIFY(!PlacementStore(main()).readItemPlacement(kDemo, name).shown);
    // Deleting still stores a row: 104 catalogue rows plus the two icon rows.
    QCOMPARE(main().scalar("SELECT COUNT(*) FROM ReportSub WHERE FullName=?", {kDemo}).toInt(), 104 + 2);
}

void TestTemplateDesignerWindow::tickingAnItemWithoutRowShowsItAtTheDefaults()
{
    const QHash<QString, ItemPlacement> rows = PlacementStore(main()).readPlacements(kDemo);
    QListWidgetItem* entry = nullptr;
    // Finds a list entry whose item has no ReportSub row for the demo template.
    for (int i = 0; i < list()->count() && !entry; ++i)
        if (!rows.contains(list()->item(i)->text()))
            entry = list()->item(i);
    QVERIFY(entry);
    entry->setCheckState(Qt::Checked);
    const DesignItem* box = m_window->document().item(entry->text());
    QVERIFY(box->visible);
    // Ticking places the item at the defaults of an item without a row, and the canvas shows it at
    // the same rectangle.
    QCOMPARE(box->box, QRect(200, 200, 120, 20));
    QCOMPARE(box->font.family, QString("宋体"));
    QCOMPARE(box->font.pointSize, 11.0);
    QCOMPARE(m_window->canvas()->screenBox(entry->text()), QRect(200, 200, 120, 20));
    // Ticking is one undo step, so Ctrl+Z on the window unticks the entry again.
    QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(entry->checkState(), Qt::Unchecked);
}

void TestTemplateDesignerWindow::severalBoxesMoveTogether()
{
    const QString a = shownItem(0);
    const QString b = shownItem(2);
    const QRect aBefore = boxOf(a);
    const QRect bBefore = boxOf(b);
    clickBox(a);
    // Ctrl+click adds b, and the selection keeps click order.
    clickBox(b, Qt::ControlModifier);
    QCOMPARE(m_window->canvas()->selection(), (QStringList{a, b}));
    QCOMPARE(m_window->canvas()->frames().size(), 2);

    FrameWidget* frame = m_window->canvas()->frameOf(b);
    // An arrow key moves every selected box by 1 pixel, with or without Ctrl.
    QTest::keyClick(frame, Qt::Key_Right);
    QTest::keyClick(frame, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(boxOf(a), aBefore.translated(1, 1));
    QCOMPARE(boxOf(b), bBefore.translated(1, 1));
    // Shift with an arrow key sizes every selected box: Right widens by 1 and Up shortens by 1.
    QTest::keyClick(frame, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(frame, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(boxOf(a).size(), aBefore.size() + QSize(1, -1));
    QCOMPARE(boxOf(b).size(), bBefore.size() + QSize(1, -1));

    const int steps = m_window->document().undoStack()->count();
    // A drag of (-6, 4) after the earlier (1, 1) move gives (-5, 5) in all, in one undo step for
    // both boxes.
    dragBy(frame, frame->rect().center(), QPoint(-6, 4));
    QCOMPARE(boxOf(a).topLeft(), aBefore.topLeft() + QPoint(-5, 5));
    QCOMPARE(boxOf(b).topLeft(), bBefore.topLeft() + QPoint(-5, 5));
    QCOMPARE(m_window->document().undoStack()->count(), steps + 1);
    // Undoing the drag returns both boxes to the (1, 1) offset.
    m_window->document().undoStack()->undo();
    QCOMPARE(boxOf(a).topLeft(), aBefore.topLeft() + QPoint(1, 1));

    // Ctrl+click on a framed box takes it out of the selection.
    clickBox(a, Qt::ControlModifier);
    QCOMPARE(m_window->canvas()->selection(), QStringList{b});
    // A click on the bare form removes every frame.
    QTest::mouseClick(m_window->canvas(), Qt::LeftButton, {}, QPoint(2, 470));
    QVERIFY(m_window->canvas()->frames().isEmpty());
}

void TestTemplateDesignerWindow::shiftDownFocusesTheSelectedEntrysBoxFirst()
{
    const QString name = shownItem(1);
    const QRect before = boxOf(name);
    const QRect icon = boxOf("点击收件人");
    // Choosing a list entry selects its box on the canvas.
    list()->setCurrentItem(list()->findItems(name, Qt::MatchExactly).first());
    QCOMPARE(m_window->canvas()->selection(), QStringList{name});

    // From the item list, the box first takes the focus, then grows.
    list()->setFocus();
    QTest::keyClick(list(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), m_window->canvas()->frameOf(name));
    QCOMPARE(boxOf(name), before.adjusted(0, 0, 0, 1));
    QCOMPARE(edit(4)->text(), QString::number(before.height() + 1));
    list()->setFocus();
    // With the focus back in the list, a second Shift+Down grows the box again and keeps the entry
    // current, while the icon stays untouched.
    QTest::keyClick(list(), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(boxOf(name), before.adjusted(0, 0, 0, 2));
    QCOMPARE(list()->currentItem()->text(), name);
    QCOMPARE(boxOf("点击收件人"), icon);

    // A clicked icon is the selection: no list entry, Shift+Up and Shift+Down size the icon.
    clickBox("点击收件人");
    // Icons have no list entry, so selecting one clears the list's current item.
    QCOMPARE(list()->currentItem(), nullptr);
    QTest::keyClick(m_window->canvas()->frameOf("点击收件人"), Qt::Key_Up, Qt::ShiftModifier);
    // Shift+Up shortens the icon by 1 and Shift+Down restores it, leaving the earlier box alone.
    QCOMPARE(boxOf("点击收件人"), icon.adjusted(0, 0, 0, -1));
    QTest::keyClick(m_window->canvas()->frameOf("点击收件人"), Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(boxOf("点击收件人"), icon);
    QCOMPARE(boxOf(name), before.adjusted(0, 0, 0, 2));
}

void TestTemplateDesignerWindow::formatChangesApplyToEverySelectedBoxInOneStep()
{
    const QString a = shownItem(0);
    const QString b = shownItem(2);
    const QString tabA = ItemFormatRules::read(*m_window->document().item(a)).tabOrder;
    const DesignItem aBefore = *m_window->document().item(a);
    const DesignItem bBefore = *m_window->document().item(b);
    const bool underlineB = bBefore.font.underline;
    clickBox(a);
    clickBox(b, Qt::ControlModifier);
    // The last clicked box becomes the list's current entry, and its state fills the controls.
    QCOMPARE(list()->currentItem()->text(), b);
    QUndoStack* undo = m_window->document().undoStack();

    // FrB3 toggles underline from b's state, which the controls show, and sets the result on both
    // boxes in one undo step.
    clickButton("FrB3");
    QCOMPARE(m_window->document().item(a)->font.underline, !underlineB);
    QCOMPARE(m_window->document().item(b)->font.underline, !underlineB);
    QCOMPARE(m_window->document().item(a)->font.bold, aBefore.font.bold); // untouched controls stay
    // A count of 1 also shows that the selection clicks pushed no step.
    QCOMPARE(undo->count(), 1);

    clickButton("FrB6");
    QCOMPARE(m_window->document().item(a)->align, ReportElement::Align::Right);
    QCOMPARE(m_window->document().item(b)->align, ReportElement::Align::Right);
    auto* size = child<QComboBox>(m_window.get(), "C3");
    size->setEditText("20");
    emit size->lineEdit()->editingFinished();
    QCOMPARE(m_window->document().item(a)->font.pointSize, 20.0);
    QCOMPARE(m_window->document().item(b)->font.pointSize, 20.0);
    // Alignment and size add one step each.
    QCOMPARE(undo->count(), 3);

    // The tab order is the entry's own.
    edit(5)->setText("77");
    QTest::keyClick(edit(5), Qt::Key_Return);
    // Only b, the current entry, gets tab 77, stored padded as 077; a keeps its own tab order.
    QCOMPARE(ItemFormatRules::read(*m_window->document().item(b)).tabOrder, QString("077"));
    QCOMPARE(ItemFormatRules::read(*m_window->document().item(a)).tabOrder, tabA);

    // Three undos take back the tab order, size and alignment, leaving the underline.
    undo->undo();
    undo->undo();
    undo->undo();
    QCOMPARE(m_window->document().item(a)->font.underline, !underlineB);
    QCOMPARE(m_window->document().item(a)->align, aBefore.align);
    undo->undo(); // the underline of both boxes in one step
    QCOMPARE(*m_window->document().item(a), aBefore);
    QCOMPARE(*m_window->document().item(b), bBefore);
    // Back at the loaded state, the document is not modified.
    QVERIFY(!m_window->document().isModified());

    // Ctrl+click takes b out of the selection: a is the selection, in the list and the
    // controls too, and only a changes.
    clickBox(b, Qt::ControlModifier);
    QCOMPARE(m_window->canvas()->selection(), QStringList{a});
    QCOMPARE(list()->currentItem()->text(), a);
    const bool italicA = m_window->document().item(a)->font.italic;
    const bool italicB = m_window->document().item(b)->font.italic;
    // The controls now show a's italic state.
    QCOMPARE(child<QAbstractButton>(m_window.get(), "FrB2")->isChecked(), italicA);
    clickButton("FrB2");
    QCOMPARE(m_window->document().item(a)->font.italic, !italicA);
    QCOMPARE(m_window->document().item(b)->font.italic, italicB);
}

void TestTemplateDesignerWindow::fontChooserListsTheTemplatesFontsFirst()
{
    auto* fonts = child<QComboBox>(m_window.get(), "C2");
    const QStringList known{"宋体", "黑体", "楷体", "仿宋"};
    QStringList shownFonts;
    for (int i = 0; i < fonts->count(); ++i)
        shownFonts << fonts->itemText(i);
    QCOMPARE(shownFonts.mid(0, 4), known);
    // No font name containing CJK is offered.
    QCOMPARE(shownFonts.filter("CJK"), QStringList());
    // The template's own fonts come next, the last chosen one first.
    const QString templateFont = m_window->document().item(shownItem())->font.family;
    // A template font outside the four known names is listed fifth.
    if (!known.contains(templateFont))
        QCOMPARE(shownFonts.at(4), templateFont);
    // The last entry is not one of the four known names.
    const QString chosen = fonts->itemText(fonts->count() - 1);
    QVERIFY(!known.contains(chosen));
    const QString name = shownItem();
    clickBox(name);
    fonts->setEditText(chosen);
    emit fonts->lineEdit()->editingFinished();
    QCOMPARE(m_window->document().item(name)->font.family, chosen);
    // Choosing that font moves it to fifth place, just after the known names, without a second
    // copy.
    QCOMPARE(fonts->itemText(4), chosen);
    QCOMPARE(fonts->currentText(), chosen);
    QCOMPARE(fonts->findText(chosen), 4); // listed once
}

void TestTemplateDesignerWindow::passingThroughTheChoosersChangesNoBox()
{
    const QString a = shownItem(0);
    const QString b = shownItem(2);
    auto* fonts = child<QComboBox>(m_window.get(), "C2");
    auto* size = child<QComboBox>(m_window.get(), "C3");
    clickBox(a);
    size->setEditText("9");
    emit size->lineEdit()->editingFinished();
    fonts->setEditText("黑体");
    emit fonts->lineEdit()->editingFinished();
    QCOMPARE(m_window->document().item(a)->font.pointSize, 9.0);
    QVERIFY(m_window->document().item(b)->font.pointSize != 9.0);
    QVERIFY(m_window->document().item(b)->font.family != "黑体");

    // b's size and font show; leaving the choosers untouched leaves a as it is.
    clickBox(b, Qt::ControlModifier);
    const int steps = m_window->document().undoStack()->count();
    // Emitting editingFinished while the choosers show b's values must not copy them onto a: a
    // keeps 9 and 黑体, and no step is added.
    emit size->lineEdit()->editingFinished();
    emit fonts->lineEdit()->editingFinished();
    QCOMPARE(m_window->document().item(a)->font.pointSize, 9.0);
    QCOMPARE(m_window->document().item(a)->font.family, QString("黑体"));
    QCOMPARE(m_window->document().undoStack()->count(), steps);
}

void TestTemplateDesignerWindow::closingWithChangesAsks_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("stored");
    // The prompt is answered by button object name: TC cancels, BC closes without saving, and QD
    // saves and then needs the success tip confirmed.
    QTest::newRow("取消") << "TC" << false << false;
    QTest::newRow("不保存") << "BC" << true << false;
    QTest::newRow("保存") << "QD" << true << true;
}

void TestTemplateDesignerWindow::closingWithChangesAsks()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(bool, stored);
    const QStringList before = placementRows(main());
    const QString name = shownItem();
    clickBox(name);
    // Ctrl+Right moves the box by 1, so the document is modified.
    QTest::keyClick(m_window->canvas()->frameOf(name), Qt::Key_Right, Qt::ControlModifier);

    ModalDriver driver;
    driver.answer(answer, [](QWidget* tip) {
        QCOMPARE(child<QPushButton>(tip, "QD")->text(), QString("保存"));
        QCOMPARE(child<QPushButton>(tip, "BC")->text(), QString("不保存"));
        QCOMPARE(child<QPushButton>(tip, "TC")->text(), QString("取消"));
    });
    // Saving shows a second tip that must be answered too.
    if (stored)
        driver.confirmTip();
    clickButton("Button2");
    // QTRY_VERIFY polls until the driver has answered every queued prompt.
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().first(), QString("是否保存修改？"));
    QCOMPARE(m_window->isVisible(), !closed);
    QCOMPARE(placementRows(main()) != before, stored);
    // Closing stores the window width and the splitter position under the window title in the
    // layout store.
    if (closed) {
        const LayoutRow row = LayoutStore(m_context->data()->config()).read("快递单设计调整");
        QCOMPARE(row.width(), m_window->width());
        QCOMPARE(row.slotInt(0), m_window->splitterLeft());
    }
}

void TestTemplateDesignerWindow::closingWithoutChangesAsksNothing()
{
    const QStringList before = placementRows(main());
    const QString name = shownItem();
    clickBox(name);
    QTest::keyClick(m_window->canvas()->frameOf(name), Qt::Key_Left, Qt::ControlModifier);
    QTest::keyClick(m_window->canvas()->frameOf(name), Qt::Key_Right, Qt::ControlModifier);
    // Two undos return the box to the loaded state, so closing finds no modification.
    m_window->document().undoStack()->undo();
    m_window->document().undoStack()->undo();
    ModalDriver driver;
    // The queued closeTip serves to detect a prompt; if it stays unanswered, no prompt appeared.
    driver.closeTip();
    m_window->close();
    QVERIFY(!m_window->isVisible());
    QVERIFY(!driver.allAnswered()); // nothing was asked
    QCOMPARE(placementRows(main()), before);
}

void TestTemplateDesignerWindow::failingSaveKeepsTheChanges()
{
    const QStringList before = placementRows(main());
    const QString name = shownItem();
    const QRect box = boxOf(name);
    clickBox(name);
    QTest::keyClick(m_window->canvas()->frameOf(name), Qt::Key_Delete);
    // Without the log table, the save fails after the placement rows and must leave them as they
    // were.
    main().exec("ALTER TABLE CaZuLog RENAME TO CaZuLogAway");
    ModalDriver driver;
    driver.confirmTip();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("template layout not saved"));
    clickButton("Button1");
    QCOMPARE(driver.tipTexts(), QStringList{"保存不成功"});
    // Nothing is stored, and the window keeps the unsaved deletion and the modified flag, so
    // saving can be tried again.
    QCOMPARE(placementRows(main()), before);
    QVERIFY(m_window->document().isModified());
    QVERIFY(!m_window->document().item(name)->visible);
    QCOMPARE(boxOf(name), box);

    // With the table back, the same edits save.
    main().exec("ALTER TABLE CaZuLogAway RENAME TO CaZuLog");
    driver.confirmTip();
    clickButton("Button1");
    QCOMPARE(driver.tipTexts().last(), QString("保存成功"));
    QVERIFY(!PlacementStore(main()).readItemPlacement(kDemo, name).shown);
}

void TestTemplateDesignerWindow::splitterStaysInItsBounds()
{
    auto* splitter = child<QWidget>(m_window.get(), "Left_Panel");
    auto* page = child<QWidget>(m_window.get(), "M_Panel");
    // Dragging 400 pixels left stops the splitter at its minimum of 12.
    dragBy(splitter, QPoint(1, 50), QPoint(-400, 0));
    QCOMPARE(m_window->splitterLeft(), 12);
    QCOMPARE(list()->width(), 11);
    // The page panel starts 3 pixels after the list's right edge.
    QCOMPARE(page->x(), list()->geometry().right() + 1 + 3);
    m_window->setSplitterLeft(5000);
    // The right bound is the window width less 17.
    QCOMPARE(m_window->splitterLeft(), m_window->width() - 17);
    m_window->setSplitterLeft(250);
    QCOMPARE(splitter->x(), 250);
    // The list is as tall as the splitter.
    QCOMPARE(list()->height(), splitter->height());
}

void TestTemplateDesignerWindow::layoutMarginKeepsRoomBelowAndRight()
{
    auto* page = child<QWidget>(m_window.get(), "M_Panel");
    const int plainRoom = m_window->width() - page->geometry().right() - 1;
    // Before the change, the room below the list equals the room right of the page.
    QCOMPARE(m_window->height() - list()->geometry().bottom() - 1, plainRoom);
    m_context->configuration().setLayoutMargin(70); // 20 more than the neutral 50
    // The resize lays the window out again with the new margin.
    m_window->resize(m_window->width() - 10, m_window->height() - 10);
    // The expected room is 22 scaled to the screen, both below the list and right of the page.
    const int room = scaleToScreen(22);
    QVERIFY(room > plainRoom);
    QCOMPARE(m_window->width() - page->geometry().right() - 1, room);
    QCOMPARE(m_window->height() - list()->geometry().bottom() - 1, room);
}

void TestTemplateDesignerWindow::testPrintShowsTheCalibrationPage()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("calibration.pdf");
    QImage shown;
    QImage printed;
    ModalDriver driver;
    // The preview is modal, so the handler runs inside it: it exports the PDF, sets 100% zoom and
    // grabs the shown page before CloseButton is pressed.
    driver.answer("CloseButton", [&](QWidget* window) {
        auto* preview = qobject_cast<ReportPreviewWindow*>(window);
        QVERIFY(preview);
        ModalDriver exported; // the export says where the file went
        exported.confirmTip();
        QVERIFY(preview->exportPdf(pdf));
        preview->setZoom(1.0);
        shown = preview->shownPage();
    });
    clickButton("TestPrint");
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"ReportPreview"});

    const QList<PdfWord> words = pdfWords(pdf);
    // The demo's first item, the sender chooser, is for the screen only and prints nothing.
    for (const QString& name : {shownItem(1), shownItem(2)})
        QVERIFY2(!findWords(words, name).isEmpty(), qPrintable(name));
    const QList<QSizeF> pages = pdfPageSizes(pdf);
    QCOMPARE(pages.size(), 1);
    QVERIFY(qAbs(pages.first().width() - 220.0) < 0.5);
    // The form image is under the values in the preview only.
    const WaybillReport page =
        CalibrationPage::build(*TemplateStore(main()).readByName(kDemo), m_window->document().items());
    // The page rendered for the paper has no form image, so it must differ from the preview in
    // well over 1000 of the pixels sampled on every fourth row and column.
    const QImage paper = page.renderer().pageImage(0);
    QCOMPARE(shown.size(), paper.size());
    int differing = 0;
    for (int y = 0; y < paper.height(); y += 4)
        for (int x = 0; x < paper.width(); x += 4)
            differing += shown.pixel(x, y) != paper.pixel(x, y);
    QVERIFY2(differing > 1000, qPrintable(QString::number(differing)));
    QProcess images;
    images.start("pdfimages", {"-list", pdf});
    QVERIFY(images.waitForFinished());
    // pdfimages -list prints two header lines and one line per image, so two lines mean the PDF
    // holds no image.
    QCOMPARE(images.readAllStandardOutput().trimmed().split('\n').size(), 2); // the header only
}

// The values move by the offset, the form stays on the paper: what the preview shows is what
// the paper will show. The demo form's outer frame (2 pixels of ink from x = 8) is found where
// it is on the paper, not 13 mm to its left.
void TestTemplateDesignerWindow::testPrintKeepsTheFormOnThePaper()
{
    const WaybillTemplate demo = *TemplateStore(main()).readByName(kDemo);
    // Sets the offsets to -1.3 cm and -0.6 cm and keeps the demo's paper size and feed.
    QVERIFY(TemplateStore(main()).savePageSettings(kDemo, Length::cm(-1.3), Length::cm(-0.6), demo.paperWidth,
                                                   demo.paperHeight, demo.feed));
    QImage shown;
    ModalDriver driver;
    driver.answer("CloseButton", [&](QWidget* window) {
        auto* preview = qobject_cast<ReportPreviewWindow*>(window);
        QVERIFY(preview);
        preview->setZoom(1.0);
        shown = preview->shownPage();
    });
    clickButton("TestPrint");
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(shown.size(), QSize(831, 480));
    // Counts the reddish pixels (red above green by more than 40) in column x over rows 100 to
    // 399.
    const auto inked = [&](int x) {
        int count = 0;
        for (int y = 100; y < 400; ++y)
            count += qRed(shown.pixel(x, y)) > qGreen(shown.pixel(x, y)) + 40;
        return count;
    };
    // More than 250 of the 300 rows inked at x = 8 shows the frame was not shifted by the offset.
    QVERIFY2(inked(8) > 250, qPrintable(QString::number(inked(8))));
    // 13 mm to the right of the frame is the inside of the form.
    QVERIFY2(inked(8 + 49) < 100, qPrintable(QString::number(inked(8 + 49))));
}

void TestTemplateDesignerWindow::oneSelectionForListCanvasAndControls()
{
    const QString shown = shownItem();
    const DesignItem shownBefore = *m_window->document().item(shown);
    QListWidgetItem* hidden = untickedEntry();
    QVERIFY(hidden);
    const QRect hiddenBox = boxOf(hidden->text());

    // The unticked entry chosen after a box: the box loses its frame, the numbers move the entry's.
    clickBox(shown);
    // Choosing an unticked entry drops the canvas selection, since a hidden box has no frame, yet
    // the edits still show and move its box.
    list()->setCurrentItem(hidden);
    QVERIFY(m_window->canvas()->selection().isEmpty());
    QCOMPARE(edits(), (QStringList{QString::number(hiddenBox.left()), QString::number(hiddenBox.top()),
                                   QString::number(hiddenBox.width()), QString::number(hiddenBox.height())}));
    edit(1)->setText("300");
    QTest::keyClick(edit(1), Qt::Key_Return);
    QCOMPARE(boxOf(hidden->text()).left(), 300);
    QCOMPARE(boxOf(shown), shownBefore.box);
    QCOMPARE(list()->currentItem(), hidden);

    // A list entry of a placed box frames that box.
    list()->setCurrentItem(list()->findItems(shown, Qt::MatchExactly).first());
    QCOMPARE(m_window->canvas()->selection(), QStringList{shown});

    // A dragged icon is the selection: the numbers show the icon, the format controls no box.
    clickBox("点击收件人");
    FrameWidget* iconFrame = m_window->canvas()->frameOf("点击收件人");
    dragBy(iconFrame, iconFrame->rect().center(), QPoint(7, 0));
    QCOMPARE(m_window->canvas()->selection(), QStringList{"点击收件人"});
    QCOMPARE(list()->currentItem(), nullptr);
    QCOMPARE(edit(1)->text(), QString::number(boxOf("点击收件人").left()));
    auto* fonts = child<QComboBox>(m_window.get(), "C2");
    QCOMPARE(fonts->currentText(), QString());
    // With an icon selected, the listed font, size, format, print, shrink and tab controls are
    // disabled and all style and flag buttons are cleared.
    for (const char* control : {"C2", "C3", "FrB1", "FrB4", "CheckBox1", "CheckBox2", "Edit5"})
        QVERIFY2(!child<QWidget>(m_window.get(), control)->isEnabled(), control);
    for (const char* control : {"FrB1", "FrB2", "FrB3", "FrB4", "FrB5", "FrB6", "CheckBox1", "CheckBox2"})
        QVERIFY2(!child<QAbstractButton>(m_window.get(), control)->isChecked(), control);
    // Even a tab-order spin changes no item while an icon is selected.
    spinClick(5, true);
    QCOMPARE(*m_window->document().item(shown), shownBefore);
}

void TestTemplateDesignerWindow::undoAndRedoWhereverTheFocusIs_data()
{
    QTest::addColumn<QString>("focus");
    // An empty name leaves the focus where the Delete key left it.
    QTest::newRow("where Delete leaves it") << QString();
    QTest::newRow("font chooser") << "C2";
    QTest::newRow("size chooser") << "C3";
    QTest::newRow("number box") << "Edit1";
}

void TestTemplateDesignerWindow::undoAndRedoWhereverTheFocusIs()
{
    QFETCH(QString, focus);
    // Focus and shortcuts need an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    const QString name = shownItem();
    clickBox(name);
    QTest::keyClick(m_window->canvas()->frameOf(name), Qt::Key_Delete);
    QVERIFY(!m_window->document().item(name)->visible);
    if (!focus.isEmpty()) {
        QWidget* control = child<QWidget>(m_window.get(), focus);
        // A combo box takes its keys in its line edit, so the line edit gets the focus.
        auto* chooser = qobject_cast<QComboBox*>(control);
        (chooser ? chooser->lineEdit() : control)->setFocus();
    }
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    // Ctrl+Z and Ctrl+Y must reach the document's undo stack from any focused control.
    QTest::keyClick(target, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY2(m_window->document().item(name)->visible, qPrintable(target->objectName()));
    QTest::keyClick(target, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(!m_window->document().item(name)->visible);
}

void TestTemplateDesignerWindow::numberBoxesReplaceTheirWholeText()
{
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    const QString name = shownItem();
    clickBox(name);
    // A click into the box selects its number, so typing replaces it.
    QTest::mouseClick(edit(1), Qt::LeftButton, {}, QPoint(4, edit(1)->height() / 2));
    // QTRY_COMPARE waits for the select-all, which may come after the click is handled.
    QTRY_COMPARE(edit(1)->selectedText(), edit(1)->text());
    QTest::keyClicks(edit(1), "300");
    QTest::keyClick(edit(1), Qt::Key_Return);
    QCOMPARE(boxOf(name).left(), 300);
    // Ctrl+A does the same.
    edit(1)->deselect();
    // The cursor sits inside the number with nothing selected before Ctrl+A.
    edit(1)->setCursorPosition(1);
    QTest::keyClick(edit(1), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(edit(1)->selectedText(), QString("300"));
    QTest::keyClicks(edit(1), "42");
    QTest::keyClick(edit(1), Qt::Key_Return);
    QCOMPARE(boxOf(name).left(), 42);
}

void TestTemplateDesignerWindow::tickedItemComesToTheFrontSelected()
{
    // An unticked item earlier in the list laid exactly under a placed one further down.
    QListWidgetItem* hidden = untickedEntry();
    QVERIFY(hidden);
    QString above;
    for (int i = list()->row(hidden) + 1; i < list()->count() && above.isEmpty(); ++i)
        if (list()->item(i)->checkState() == Qt::Checked)
            above = list()->item(i)->text();
    QVERIFY(!above.isEmpty());
    // Moving the unticked item exactly onto the placed one, through the document, sets up the
    // overlap.
    DesignItem moved = *m_window->document().item(hidden->text());
    moved.box = boxOf(above);
    m_window->document().change("移动", {moved});

    hidden->setCheckState(Qt::Checked);
    const QPoint middle = m_window->canvas()->screenBox(above).center();
    // The newly ticked item is the one hit at the shared middle, so it lies on top although it
    // comes earlier in the list.
    QCOMPARE(m_window->canvas()->itemAt(middle), hidden->text());
    QCOMPARE(m_window->canvas()->selection(), QStringList{hidden->text()});
    QVERIFY(m_window->canvas()->frameOf(hidden->text()));
    QCOMPARE(list()->currentItem(), hidden);
    QCOMPARE(edit(1)->text(), QString::number(boxOf(above).left()));
}

void TestTemplateDesignerWindow::narrowWindowKeepsItsButtons()
{
    auto buttonsFit = [this] {
        for (const char* name : {"RedoButton", "TestPrint", "Button1", "Button2"}) {
            auto* button = child<QWidget>(m_window.get(), name);
            const int right = button->mapTo(m_window.get(), button->rect().bottomRight()).x();
            if (right >= m_window->width())
                return QString("%1 ends at %2 of %3").arg(name).arg(right).arg(m_window->width());
        }
        return QString();
    };
    // At 700 pixels wide, the right edge of each button must lie inside the window.
    m_window->resize(700, 500);
    QCOMPARE(buttonsFit(), QString());

    // A narrow size stored earlier does not come back either.
    m_window->close();
    // Closing wrote the window's layout row; a 640-pixel width is now stored in it.
    LayoutStore store(m_context->data()->config());
    LayoutRow row = store.read("快递单设计调整");
    QVERIFY(row.width() > 700);
    row.setSize(640, 500);
    store.write(row);
    openDesigner();
    // Reopened with the stored 640 width, the buttons must still fit.
    QCOMPARE(buttonsFit(), QString());
}

void TestTemplateDesignerWindow::showsTheLargestAcceptedForm()
{
    // A 6000x6000 red JPEG as the form image; the canvas takes it at full size.
    main().exec("UPDATE ReportExp SET PicImage=? WHERE FullName=?",
                {jpegBytes(Qt::red, QSize(6000, 6000)), kDemo});
    openDesigner();
    QCOMPARE(m_window->canvas()->backgroundSize(), QSize(6000, 6000));
}

void TestTemplateDesignerWindow::unreadableLayoutIsNotOpened_data()
{
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<bool>("placementsReadable");
    QTest::newRow("placements unreadable") << kDemo << false;
    QTest::newRow("no such template") << QString("无此模板") << true;
}

void TestTemplateDesignerWindow::unreadableLayoutIsNotOpened()
{
    QFETCH(QString, templateName);
    QFETCH(bool, placementsReadable);
    // The window from init is dropped, so only the windows made here read the template.
    m_window.reset();
    const QStringList before = placementRows(main());
    // Renaming ReportSub makes the placement read fail for the demo; the other row names a
    // template that does not exist.
    if (!placementsReadable)
        main().exec("ALTER TABLE ReportSub RENAME TO ReportSubAway");

    // A window made all the same shows nothing and saves nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("layout designer: "));
    TemplateDesignerWindow window(*m_context, templateName, nullptr);
    QVERIFY(!window.isLoaded());
    QVERIFY(!window.save());

    ModalDriver driver;
    driver.confirmTip();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("layout designer: "));
    // design shows the failure tip and returns false without opening a designer.
    QVERIFY(!TemplateDesignerWindow::design(*m_context, templateName, nullptr));
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(),
             QStringList{QString("快递模板【%1】的布局读取失败，无法打开设计窗口").arg(templateName)});
    QCOMPARE(driver.windows().size(), 1); // the message, never the designer

    if (!placementsReadable)
        main().exec("ALTER TABLE ReportSubAway RENAME TO ReportSub");
    // Neither attempt wrote any row.
    QCOMPARE(placementRows(main()), before);
}

QTEST_MAIN(TestTemplateDesignerWindow)
#include "tst_template_designer_window.moc"
