/*
 * Drives the template manager window, its add and edit dialog, and the menu entries that open
 * them, each test inside a fresh frame that init starts with wireTemplateWindows and cleanup
 * stops. openWindow builds the window over the frame and waits until it is shown, and the grid
 * helpers read and set cells of its StringGrid1. Dialogs, tips and input boxes are answered by a
 * ModalDriver whose answers are queued before the click that opens them. Results are read back
 * with SQL against the main database. Export and import go through setFileChooser, so no file
 * dialog opens unless a test clears the chooser.
 */
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "db/database.h"
#include "db/sql_values.h"
#include "frame_test.h"
#include "grid_cells.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/main_window.h"
#include "waybill/demo_template.h"
#include "waybill/ui/template_dialog.h"
#include "waybill/ui/template_manager_window.h"
#include "waybill/ui/template_menu.h"
#include "waybill_fixture.h"

#include <QAction>
#include <QBuffer>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

namespace {

// A fixed 60 by 40 size, so the bytes written by writePicture can later be compared with jpeg of
// the same colour once stored.
QByteArray jpeg(const QColor& colour)
{
    return jpegBytes(colour, QSize(60, 40));
}

// Looks up a named child of any type; when none exists it logs both names and returns null,
// leaving the failure to the caller's use of it.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s in %s", qPrintable(name), qPrintable(window->objectName()));
    return found;
}

} // namespace

class TestTemplateManagerWindow : public FrameTest
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsTemplatesByName();
    void emptyListHasOneRowAndDeleteDoesNothing();
    void checkBoxWritesAtOnce_data();
    void checkBoxWritesAtOnce();
    void toolButtonsFollowTheRow();
    void deleteAsksAndLogs_data();
    void deleteAsksAndLogs();
    void newTemplateThroughTheDialog();
    void dialogRefusals_data();
    void dialogRefusals();
    void editKeepsOwnNameAndStoredImage();
    void dialogKeysAndSpinButtons();
    void columnMenuAndWidthsUseTheLayoutKey();
    void exportThenImportUnderANewName();
    void importCancelledAtTheNameQuestionAddsNothing();
    void menuOpensTheWindows();
    void designButtonOpensTheDesignerOnTheCurrentRow();

private:
    TemplateManagerWindow* openWindow();
    QTableView* grid() const;
    // Counts every row of ReportExp in the main database, whether or not it is shown in the grid.
    int templateCount() const { return main().scalar("SELECT COUNT(*) FROM ReportExp").toInt(); }
    int rowOf(const QString& name) const;
    QString writePicture(const QString& fileName, const QColor& colour);

    // Created with the frame as parent, so the frame deletes it; the pointer only tracks the
    // window that the grid helpers read.
    TemplateManagerWindow* m_window = nullptr;
};

void TestTemplateManagerWindow::init()
{
    QVERIFY(startFrame(&wireTemplateWindows));
}

void TestTemplateManagerWindow::cleanup()
{
    // The pointer is cleared first, because stopping the frame deletes the window it points to.
    m_window = nullptr;
    stopFrame();
}

TemplateManagerWindow* TestTemplateManagerWindow::openWindow()
{
    // The frame is the parent; open() shows the window, and the wait lets it be exposed before the
    // test reads the grid.
    m_window = new TemplateManagerWindow(*m_context, m_frame.get());
    m_window->open();
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("template window not shown");
    return m_window;
}

QTableView* TestTemplateManagerWindow::grid() const
{
    return m_window->findChild<QTableView*>("StringGrid1");
}

int TestTemplateManagerWindow::rowOf(const QString& name) const
{
    // Scans the name column, column 1, and returns -1 when no row holds the name, which some tests
    // use to check that a row is gone.
    for (int r = 0; r < rowCount(grid()); ++r)
        if (cellText(grid(), r, 1) == name)
            return r;
    return -1;
}

QString TestTemplateManagerWindow::writePicture(const QString& fileName, const QColor& colour)
{
    // Writes jpeg(colour) into the test directory and returns the path that writeTestFile gives
    // back.
    const QString path = m_dir->filePath(fileName);
    return writeTestFile(path, jpeg(colour));
}

void TestTemplateManagerWindow::listsTemplatesByName()
{
    // Two rows inserted out of order with opposite flags, next to the demo template the frame's
    // database already has.
    main().exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)", {"B顺丰", true, false});
    main().exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)", {"A申通", false, true});
    openWindow();
    QCOMPARE(m_window->objectName(), QString("Fkdmb"));
    QCOMPARE(m_window->windowTitle(), QString("快递模板管理"));
    QStringList headers;
    for (int c = 0; c < grid()->model()->columnCount(); ++c)
        headers << headerText(grid(), c);
    // The name heading carries a trailing space, which is matched here exactly.
    QCOMPARE(headers, QStringList({"行号", "报表名称 ", "常用模板", "停用模板"}));
    // Rows are listed by name, and column 0 numbers them from 1.
    const QStringList expected{"A申通", "B顺丰", kDemoTemplateName};
    QCOMPARE(rowCount(grid()), int(expected.size()));
    for (int r = 0; r < expected.size(); ++r) {
        QCOMPARE(cellText(grid(), r, 0), QString::number(r + 1));
        QCOMPARE(cellText(grid(), r, 1), expected.at(r));
    }
    QCOMPARE(cellCheck(grid(), 0, 2), Qt::Unchecked);
    QCOMPARE(cellCheck(grid(), 0, 3), Qt::Checked);
    QCOMPARE(cellCheck(grid(), 1, 2), Qt::Checked);
    // Only the check-box columns take a click.
    QVERIFY(!(cellFlags(grid(), 0, 1) & Qt::ItemIsUserCheckable));
    QVERIFY(cellFlags(grid(), 0, 3) & Qt::ItemIsUserCheckable);
    // Every tool button the window must have, looked up by object name.
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton6", "SpeedButton7",
                             "SpeedButton9", "SpeedButton10", "SpeedButton11", "DY", "TC"})
        QVERIFY2(m_window->findChild<QWidget*>(name), name);
    // The frame's progress bar is back at 0 once the window has loaded.
    QCOMPARE(m_frame->progressBar()->value(), 0);
}

void TestTemplateManagerWindow::emptyListHasOneRowAndDeleteDoesNothing()
{
    // With no templates the grid still shows one row, with code 0 and no check boxes; delete and
    // the flag button must then ask nothing and change nothing.
    main().exec("DELETE FROM ReportExp");
    openWindow();
    QCOMPARE(rowCount(grid()), 1);
    QCOMPARE(m_window->currentCode(), 0);
    // The empty row has no boxes to tick.
    QVERIFY(!cellHasCheckBox(grid(), 0, 2));
    // setCellCheck refuses to tick the empty row's flag cell.
    QVERIFY(!setCellCheck(grid(), 0, 3, Qt::Checked));
    ModalDriver driver;
    // A tip answer is queued but should never be used: allAnswered stays false only if no tip
    // opened.
    driver.closeTip();
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton3"), Qt::LeftButton);
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton4"), Qt::LeftButton);
    // Gives any tip that the clicks might open time to appear before the check.
    QTest::qWait(50);
    QVERIFY(!driver.allAnswered()); // no question was asked
    QCOMPARE(templateCount(), 0);
    QCOMPARE(main().scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
}

void TestTemplateManagerWindow::checkBoxWritesAtOnce_data()
{
    // Each row pairs a flag column of the grid with its ReportExp column and the tool button whose
    // caption follows it.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("dbColumn");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("tickedCaption");
    QTest::newRow("常用") << 2 << "Usually"
                          << "SpeedButton4"
                          << "取消常用";
    QTest::newRow("停用") << 3 << "Stop"
                          << "SpeedButton5"
                          << "取消停用";
}

// Ticking or unticking a flag cell writes to the database at once, with no save step, and flips
// the button's caption between its two forms.
void TestTemplateManagerWindow::checkBoxWritesAtOnce()
{
    QFETCH(int, column);
    QFETCH(QString, dbColumn);
    QFETCH(QString, button);
    QFETCH(QString, tickedCaption);
    main().exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)", {"A", false, false});
    openWindow();
    const int row = rowOf("A");
    // The cell is made current first, so the button caption below follows this row.
    setCurrentCell(grid(), row, column);
    const QString read = QString("SELECT %1 FROM ReportExp WHERE FullName='A'").arg(dbColumn);
    setCellCheck(grid(), row, column, Qt::Checked);
    QVERIFY(readBool(main().scalar(read)));
    QCOMPARE(child<QToolButton>(m_window, button)->text(), tickedCaption);
    setCellCheck(grid(), row, column, Qt::Unchecked);
    QVERIFY(!readBool(main().scalar(read)));
    QVERIFY(child<QToolButton>(m_window, button)->text().startsWith("设为"));
}

// The flag buttons show the current row's state and toggle only that row: A starts with both flags
// set, B with neither.
void TestTemplateManagerWindow::toolButtonsFollowTheRow()
{
    main().exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)", {"A", true, true});
    main().exec("INSERT INTO ReportExp(FullName,Usually,Stop) VALUES(?,?,?)", {"B", false, false});
    openWindow();
    auto* usually = child<QToolButton>(m_window, "SpeedButton4");
    auto* stop = child<QToolButton>(m_window, "SpeedButton5");
    setCurrentCell(grid(), rowOf("A"), 1);
    QCOMPARE(usually->text(), QString("取消常用"));
    QCOMPARE(stop->text(), QString("取消停用"));
    setCurrentCell(grid(), rowOf("B"), 1);
    QCOMPARE(usually->text(), QString("设为常用"));
    QCOMPARE(stop->text(), QString("设为停用"));

    // Clicking a flag button writes to the database, ticks the grid cell and flips the caption
    // together.
    QTest::mouseClick(usually, Qt::LeftButton);
    QVERIFY(readBool(main().scalar("SELECT Usually FROM ReportExp WHERE FullName='B'")));
    QCOMPARE(cellCheck(grid(), rowOf("B"), 2), Qt::Checked);
    QCOMPARE(usually->text(), QString("取消常用"));
    QTest::mouseClick(stop, Qt::LeftButton);
    QVERIFY(readBool(main().scalar("SELECT Stop FROM ReportExp WHERE FullName='B'")));
    QCOMPARE(stop->text(), QString("取消停用"));

    setCurrentCell(grid(), rowOf("A"), 1);
    QTest::mouseClick(usually, Qt::LeftButton);
    QVERIFY(!readBool(main().scalar("SELECT Usually FROM ReportExp WHERE FullName='A'")));
    QCOMPARE(usually->text(), QString("设为常用"));
    // B was not touched by A's change.
    QVERIFY(readBool(main().scalar("SELECT Usually FROM ReportExp WHERE FullName='B'")));
}

void TestTemplateManagerWindow::deleteAsksAndLogs_data()
{
    // Runs the delete once answered yes and once answered no.
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("refused") << false;
}

void TestTemplateManagerWindow::deleteAsksAndLogs()
{
    QFETCH(bool, confirm);
    // A template with one waybill saved on it. A confirmed delete removes the template and its
    // grid row, writes one log row and keeps the waybill; a refused one changes nothing.
    main().exec("INSERT INTO ReportExp(FullName) VALUES(?)", {"A"});
    const int code = main().scalar("SELECT Code FROM ReportExp WHERE FullName='A'").toInt();
    main().exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName) VALUES(?,?,?)", {1, 1, "A"});
    openWindow();
    setCurrentCell(grid(), rowOf("A"), 1);
    const int before = templateCount();
    ModalDriver driver;
    if (confirm)
        driver.confirmTip();
    else
        driver.cancelTip();
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton3"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    // One question tip appears, whichever way it is answered.
    QCOMPARE(driver.tipTexts(), QStringList{"您确认要删除报表吗？如果暂时不用，请设为停用。"});
    QCOMPARE(driver.tipKinds(), QStringList{"Question"});
    QCOMPARE(templateCount(), confirm ? before - 1 : before);
    QCOMPARE(rowOf("A") < 0, confirm);
    QCOMPARE(rowCount(grid()), confirm ? before - 1 : before);
    // The waybills made on it stay.
    QCOMPARE(main().scalar("SELECT COUNT(*) FROM ExpressList WHERE ReportName='A'").toInt(), 1);
    // The columns are read in a different order from the CZFLCode-first query in the manager
    // tests; the operator code comes last here.
    QSqlQuery log = main().query("SELECT HeadName,BillName,Val1,Val2,Val3,Val4,Val5,CZFLCode FROM CaZuLog");
    QCOMPARE(log.next(), confirm);
    if (confirm) {
        const QStringList values{log.value(0).toString(), log.value(1).toString(), log.value(2).toString(),
                                 log.value(3).toString(), log.value(4).toString(), log.value(5).toString(),
                                 log.value(6).toString(), log.value(7).toString()};
        QCOMPARE(values, QStringList({"基本", "快递模板管理", "删除", "Code", QString::number(code),
                                      "报表名称", "A", "00000"}));
    }
}

void TestTemplateManagerWindow::newTemplateThroughTheDialog()
{
    // The add button opens the dialog with an empty name and default sizes. The callback reads
    // those, then fills in a name and a picture, and the new template must be stored with the
    // picture's bytes and the default offsets.
    openWindow();
    const QString picture = writePicture("form.jpg", Qt::red);
    ModalDriver driver;
    QString width, height, caption;
    driver.answer("QD", [&](QWidget* dialog) {
        caption = dialog->windowTitle();
        width = child<QLineEdit>(dialog, "Edit3")->text();
        height = child<QLineEdit>(dialog, "Edit4")->text();
        QVERIFY(child<QLineEdit>(dialog, "Edit1")->text().isEmpty());
        child<QLineEdit>(dialog, "Edit1")->setText("中通");
        static_cast<TemplateDialog*>(dialog)->setImagePath(picture);
        // setImagePath also loads the preview into Image1.
        QVERIFY(!child<QLabel>(dialog, "Image1")->pixmap().isNull());
    });
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton1"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"Fkdmbxz"});
    QCOMPARE(caption, QString("快递模板新增"));
    QCOMPARE(width, QString("22.00"));
    QCOMPARE(height, QString("12.70"));
    // The context records which entry the dialog was opened from.
    QCOMPARE(m_context->openedFrom(), QString("KDMB_XZ"));
    // Left and Top are quoted because they are reserved words in some SQL dialects.
    QSqlQuery q = main().query(
        "SELECT PicImage,Width,Height,\"Left\",\"Top\",Code FROM ReportExp WHERE FullName=?", {"中通"});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toByteArray(), jpeg(Qt::red));
    QCOMPARE(q.value(1).toDouble(), 22.0);
    QCOMPARE(q.value(2).toDouble(), 12.7);
    QCOMPARE(q.value(3).toDouble(), -1.3);
    QCOMPARE(q.value(4).toDouble(), -0.6);
    QVERIFY(rowOf("中通") >= 0);
    // After the add, the window's current row is the new template's.
    QCOMPARE(m_window->currentCode(), q.value(5).toInt());
}

void TestTemplateManagerWindow::dialogRefusals_data()
{
    QTest::addColumn<QString>("name");
    // Selects the path that dialogRefusals passes: a written file, a blank path, or a path to a
    // file that does not exist.
    QTest::addColumn<QString>("picture"); // "good", "none", "missing"
    QTest::addColumn<QString>("message");
    QTest::newRow("name exists") << kDemoTemplateName << "good"
                                 << "单据名称已存在";
    QTest::newRow("no picture") << "新"
                                << "none"
                                << "背景图片不能为空";
    QTest::newRow("no such file") << "新"
                                  << "missing"
                                  << "图片路径无效";
}

void TestTemplateManagerWindow::dialogRefusals()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    QFETCH(QString, message);
    openWindow();
    const QString good = writePicture("form.jpg", Qt::green);
    // A path of one space is blank after trimming and gets the no-picture refusal.
    const QString path = picture == "good" ? good : picture == "missing" ? m_dir->filePath("gone.jpg") : " ";
    const int before = templateCount();
    QString nameAfter;
    // The tip opens from inside the dialog's button press; the driver answers it and then quits
    // the dialog, which stays open after a refusal.
    ModalDriver driver;
    driver.answer("QD", [&](QWidget* dialog) {
        child<QLineEdit>(dialog, "Edit1")->setText(name);
        static_cast<TemplateDialog*>(dialog)->setImagePath(path);
        driver.confirmTip().answer(
            "TC", [&](QWidget* open) { nameAfter = child<QLineEdit>(open, "Edit1")->text(); });
    });
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton1"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{message});
    QCOMPARE(driver.tipKinds(), QStringList{"Asterisk"});
    // The same dialog is listed again after the tip, and what was typed is still there; nothing
    // was added.
    QCOMPARE(driver.windows(), QStringList({"Fkdmbxz", "Ftishi", "Fkdmbxz"}));
    QCOMPARE(nameAfter, name); // the dialog stayed open with what was typed
    QCOMPARE(templateCount(), before);
}

void TestTemplateManagerWindow::editKeepsOwnNameAndStoredImage()
{
    // Edits the demo template twice: first only its width, through the edit button, then its
    // picture, through a double-click on its name.
    openWindow();
    setCurrentCell(grid(), rowOf(kDemoTemplateName), 1);
    const int code = m_window->currentCode();
    const QByteArray image =
        main().scalar("SELECT PicImage FROM ReportExp WHERE Code=?", {code}).toByteArray();
    QString name, path, width;
    ModalDriver driver;
    driver.answer("QD", [&](QWidget* dialog) {
        name = child<QLineEdit>(dialog, "Edit1")->text();
        path = child<QLineEdit>(dialog, "Edit2")->text();
        width = child<QLineEdit>(dialog, "Edit3")->text();
        // With an empty path, the preview shows the picture stored with the template.
        QVERIFY(!child<QLabel>(dialog, "Image1")->pixmap().isNull()); // the stored picture
        child<QLineEdit>(dialog, "Edit3")->setText("24.5");
    });
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton2"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    // The edit succeeds without any tip.
    QCOMPARE(driver.tipTexts(), QStringList());
    QCOMPARE(m_context->openedFrom(), QString("KDMB_XG"));
    QCOMPARE(name, kDemoTemplateName);
    QVERIFY(path.isEmpty());
    QCOMPARE(width, QString("22.00"));
    QCOMPARE(main().scalar("SELECT Width FROM ReportExp WHERE Code=?", {code}).toDouble(), 24.5);
    // An edit that leaves the path empty keeps the stored bytes.
    QCOMPARE(main().scalar("SELECT PicImage FROM ReportExp WHERE Code=?", {code}).toByteArray(), image);
    QCOMPARE(m_window->currentCode(), code);

    // A new picture replaces the stored bytes with the file's own.
    const QString picture = writePicture("new.jpg", Qt::blue);
    driver.answer("QD",
                  [&](QWidget* dialog) { static_cast<TemplateDialog*>(dialog)->setImagePath(picture); });
    // The centre of the demo row's name cell, used for the clicks below.
    const QPoint at = grid()->visualRect(cellIndex(grid(), rowOf(kDemoTemplateName), 1)).center();
    // The single click makes the cell current; the double-click then opens the edit dialog on it.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(main().scalar("SELECT PicImage FROM ReportExp WHERE Code=?", {code}).toByteArray(),
             jpeg(Qt::blue));
}

void TestTemplateManagerWindow::dialogKeysAndSpinButtons()
{
    openWindow();
    // Builds an add dialog directly over the window, to work its key filter and spin buttons
    // outside the window's add flow.
    TemplateDialog dialog(EditMode::Add, 0, *m_context, m_window);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* height = child<QLineEdit>(&dialog, "Edit4");
    auto* spin = child<QWidget>(&dialog, "SpinButton2");
    QCOMPARE(height->text(), QString("12.70"));
    // The up button lowers the height by 0.5 cm and the down button raises it, each result written
    // with two decimals.
    QTest::mouseClick(spin->findChild<QToolButton*>("UpButton"), Qt::LeftButton);
    QCOMPARE(height->text(), QString("12.20"));
    QTest::mouseClick(spin->findChild<QToolButton*>("DownButton"), Qt::LeftButton);
    QTest::mouseClick(spin->findChild<QToolButton*>("DownButton"), Qt::LeftButton);
    QCOMPARE(height->text(), QString("13.20"));

    // Only digits and the point reach a size box.
    height->clear();
    height->setFocus();
    // Letters and the minus sign are dropped while digits and the point are kept, so 1a2.-5x
    // becomes 12.5.
    QTest::keyClicks(height, "1a2.-5x");
    QCOMPARE(height->text(), QString("12.5"));
    QTest::keyClick(height, Qt::Key_Backspace);
    QCOMPARE(height->text(), QString("12."));
    height->setText("abc");
    // The spin buttons leave text that is no number as it is.
    QTest::mouseClick(spin->findChild<QToolButton*>("UpButton"), Qt::LeftButton);
    QCOMPARE(height->text(), QString("abc"));

    // The path box takes no typing, only erasing.
    auto* path = child<QLineEdit>(&dialog, "Edit2");
    path->setText("/tmp/x.jpg");
    path->setFocus();
    // Typed characters are ignored, while Backspace still removes the last one.
    QTest::keyClicks(path, "abc");
    QCOMPARE(path->text(), QString("/tmp/x.jpg"));
    QTest::keyClick(path, Qt::Key_Backspace);
    QCOMPARE(path->text(), QString("/tmp/x.jp"));
    // reject closes the dialog without storing anything.
    dialog.reject();
}

void TestTemplateManagerWindow::columnMenuAndWidthsUseTheLayoutKey()
{
    // Column hiding and widths are stored in the configuration under the layout key 快递模板, so they
    // come back when the window opens again.
    openWindow();
    const LayoutStore store(m_context->data()->config());
    auto* menu = grid()->findChild<ColumnHeaderMenu*>();
    QVERIFY(menu);
    // The header menu acts on the column named by the menuColumn property.
    grid()->setProperty("menuColumn", 2);
    menu->hideCurrentColumn();
    QVERIFY(grid()->isColumnHidden(2));
    // A hidden column is stored as width 0 in its slot.
    QCOMPARE(store.read("快递模板").slotInt(2, -1), 0);
    menu->showColumn(2);
    QVERIFY(!grid()->isColumnHidden(2));

    grid()->setColumnWidth(1, 321);
    // Widths are saved when the window closes, and reopening reads them back.
    m_window->close();
    QCOMPARE(store.read("快递模板").slotInt(1), 321);
    openWindow();
    QCOMPARE(grid()->columnWidth(1), 321);
}

void TestTemplateManagerWindow::exportThenImportUnderANewName()
{
    // Exports the demo template through a chooser that records which dialog asked, then imports
    // the file. The taken name brings up an input box; a second taken name is refused with a tip
    // and asked again; a free name is imported.
    openWindow();
    setCurrentCell(grid(), rowOf(kDemoTemplateName), 1);
    const QString file = m_dir->filePath("demo.parvel-template.json");
    QStringList asked;
    // The chooser receives the dialog's name and returns the file path without showing a dialog.
    m_window->setFileChooser([&](const QString& dialogName, const QString&) {
        asked << dialogName;
        return file;
    });
    ModalDriver driver;
    driver.confirmTip();
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton7"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(asked, QStringList{"ExportDialog"});
    QCOMPARE(driver.tipTexts(), QStringList{"模板导出成功"});
    QVERIFY(QFileInfo(file).size() > 0);

    // The name is taken: the user is asked for another, and a taken one is asked again.
    const int before = templateCount();
    // Answers are queued in the order the windows will open: input box, tip, input box, tip.
    driver.answer("QD", [&](QWidget* box) { child<QLineEdit>(box, "Edit")->setText(kDemoTemplateName); })
        .confirmTip()
        .answer("QD", [&](QWidget* box) { child<QLineEdit>(box, "Edit")->setText("示例模板二"); })
        .confirmTip();
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton6"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(asked, QStringList({"ExportDialog", "ImportDialog"}));
    // The first window is the export tip, which mid leaves out.
    QCOMPARE(driver.windows().mid(1), QStringList({"InputBox", "Ftishi", "InputBox", "Ftishi"}));
    QCOMPARE(driver.tipTexts().mid(1), QStringList({"单据名称已存在", "模板导入成功"}));
    QCOMPARE(templateCount(), before + 1);
    // The imported template becomes the current row.
    QCOMPARE(m_window->currentName(), QString("示例模板二"));
    const auto placements = [this](const QString& name) {
        return main().scalar("SELECT COUNT(*) FROM ReportSub WHERE FullName=?", {name}).toInt();
    };
    QVERIFY(placements(kDemoTemplateName) > 0);
    // Its placement rows are copied, as many as the demo template has.
    QCOMPARE(placements("示例模板二"), placements(kDemoTemplateName));
}

void TestTemplateManagerWindow::importCancelledAtTheNameQuestionAddsNothing()
{
    // Makes a file by export, then cancels the import at the name question. A file of another
    // format is then refused with the reader's message. Finally, with the chooser cleared, the
    // window's own file dialog opens and is cancelled.
    openWindow();
    setCurrentCell(grid(), rowOf(kDemoTemplateName), 1);
    const QString file = m_dir->filePath("demo.parvel-template.json");
    QString chosen = file;
    m_window->setFileChooser([&](const QString&, const QString&) { return chosen; });
    ModalDriver driver;
    driver.confirmTip();
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton7"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    const int before = templateCount();
    // Answering the input box through TC leaves the import without a name, so the count stays the
    // same.
    driver.answer("TC");
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton6"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList({"Ftishi", "InputBox"}));
    QCOMPARE(templateCount(), before);

    // A file that is no template file is refused with the reader's message.
    const QString bad = m_dir->filePath("bad.parvel-template.json");
    // A JSON object whose format value is not the template file's.
    writeTestFile(bad, "{\"format\":\"other\"}");
    chosen = bad;
    driver.confirmTip();
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton6"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    // Two tips so far: the export success and the reader's refusal.
    QCOMPARE(driver.tipTexts().size(), 2);
    QVERIFY(!driver.tipTexts().last().isEmpty());
    QCOMPARE(templateCount(), before);

    // Without the chooser the named file dialog asks; cancelling it does nothing.
    m_window->setFileChooser({});
    driver.answer("TC");
    QTest::mouseClick(child<QToolButton>(m_window, "SpeedButton6"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    // Without a chooser, the import opens a file dialog named ImportDialog.
    QCOMPARE(driver.windows().last(), QString("ImportDialog"));
    QCOMPARE(templateCount(), before);
}

void TestTemplateManagerWindow::menuOpensTheWindows()
{
    // Menu entry N3 opens the manager window in a tab keyed PFkdmb, and XT3 opens the window named
    // Fdjbhpz.
    m_frame->menuAction("N3")->trigger();
    QTRY_VERIFY(m_frame->tabKeys().contains("PFkdmb"));
    QVERIFY(m_frame->menuAction("XT3")->isEnabled());
    ModalDriver driver;
    driver.answer("TC");
    m_frame->menuAction("XT3")->trigger();
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"Fdjbhpz"});
}

void TestTemplateManagerWindow::designButtonOpensTheDesignerOnTheCurrentRow()
{
    // Opened directly, the window has no designer to open.
    openWindow();
    QVERIFY(!child<QToolButton>(m_window, "SpeedButton9")->isEnabled());
    m_window->close();

    m_frame->menuAction("N3")->trigger();
    // The menu builds its own window, so the shown one is found among the frame's children.
    auto shown = [this]() -> TemplateManagerWindow* {
        for (TemplateManagerWindow* window : m_frame->findChildren<TemplateManagerWindow*>())
            if (window->isVisible())
                return window;
        return nullptr;
    };
    QTRY_VERIFY(shown());
    m_window = shown();
    setCurrentCell(grid(), rowOf(kDemoTemplateName), 1);
    auto* design = child<QToolButton>(m_window, "SpeedButton9");
    // Opened from the menu, the window can open the designer once a row is current.
    QVERIFY(design->isEnabled());
    ModalDriver driver;
    // The designer opens on the current row's template, with its name in Label2.
    driver.answer("Button2", [](QWidget* designer) {
        QCOMPARE(designer->objectName(), QString("Fkddtz"));
        QCOMPARE(child<QLabel>(designer, "Label2")->text(), kDemoTemplateName);
    });
    QTest::mouseClick(design, Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"Fkddtz"});
    // The context records the entry the designer was opened from.
    QCOMPARE(m_context->openedFrom(), QString("KDMB"));
}

// A full application object, since these tests show widgets; the other two files use
// QTEST_GUILESS_MAIN.
QTEST_MAIN(TestTemplateManagerWindow)
#include "tst_template_manager_window.moc"
