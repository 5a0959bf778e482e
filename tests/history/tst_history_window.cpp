/*
 * Qt Test suite that drives the history waybill window inside a test frame and checks both what
 * the user sees and what reaches the database. Each slot seeds ExpressList rows through main(),
 * opens the window with openWindow, then acts through the grid, the named tool buttons or the
 * window's public methods. The ModalDriver answers tips and dialogs in the order they are queued,
 * and the test reads its record of texts and window names afterwards. init starts a fresh frame
 * for every slot and cleanup stops it, so no rows, windows or layouts carry over between slots;
 * the data-driven slots read their rows from the matching _data tables through QFETCH.
 */
#include "db/data_module.h"
#include "db/database.h"
#include "frame_test.h"
#include "grid_cells.h"
#include "history/history_columns.h"
#include "history/ui/history_list_model.h"
#include "history/ui/history_menu.h"
#include "history/ui/history_window.h"
#include "history_fixture.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/rights_catalogue.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/main_window.h"
#include "waybill/demo_template.h"
#include "xlsx_sheet.h"

#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

// Fixture whose slots each run against a frame started in init; m_window is only valid between
// openWindow and cleanup.
class TestHistoryWindow : public FrameTest
{
    Q_OBJECT

private slots:
    // startFrame receives wireHistoryWindows; if it reports failure, QVERIFY fails the slot before
    // its body runs.
    void init();
    // Clears m_window before stopping the frame, so no later slot reaches a window that went away
    // with the previous frame.
    void cleanup();
    void emptyListShowsOneEmptyRowAndTheFooter();
    void listsWaybillsWithBandsAndCurrentRow();
    void signAndUnsignFollowTheRow();
    void deleteAsksFirst();
    void layoutSurvivesClosing();
    void rightsPerButton_data();
    void rightsPerButton();
    void openersWaitForTheirWindows();
    void exportLeavesHiddenColumnsOut();
    void searchDialogFillsTheGrid_data();
    void searchDialogFillsTheGrid();
    void searchRefusesAnUnreadableDate();
    void tenThousandRowsAreReadByThePage();
    void commonSearchTextReachesItsWholeLength_data();
    void commonSearchTextReachesItsWholeLength();
    void reprintShowsThePreview();
    void severalWindowsAtOnce();
    void firstColumnsStayAndNumbersFit();
    void footerKeepsTheFirstColumnsToo();
    void databaseFailureIsToldInChinese_data();
    void databaseFailureIsToldInChinese();

private:
    // Builds, opens and waits for a window, records it in m_window and returns it; several slots
    // call it twice after closing the first window.
    HistoryWindow* openWindow();
    QTableView* grid() const { return m_window->grid(); }
    QToolButton* tool(const char* name) const { return m_window->findChild<QToolButton*>(name); }
    // Counts ExpressList directly in the database, bypassing the grid, so a delete can be checked
    // even if the grid lags behind.
    int waybillCount() const { return main().scalar("SELECT COUNT(*) FROM ExpressList").toInt(); }

    // Last window made by openWindow; severalWindowsAtOnce opens through the menu instead and
    // never sets it.
    HistoryWindow* m_window = nullptr;
};

void TestHistoryWindow::init()
{
    QVERIFY(startFrame(&wireHistoryWindows));
}

void TestHistoryWindow::cleanup()
{
    m_window = nullptr;
    stopFrame();
}

HistoryWindow* TestHistoryWindow::openWindow()
{
    // The frame is the Qt parent, so the window is destroyed together with the frame in stopFrame.
    m_window = new HistoryWindow(*m_context, m_frame.get());
    m_window->open();
    // An unexposed window only logs a warning; the checks that follow are left to fail on their
    // own.
    if (!QTest::qWaitForWindowExposed(m_window))
        qWarning("history window not shown");
    return m_window;
}

void TestHistoryWindow::emptyListShowsOneEmptyRowAndTheFooter()
{
    openWindow();
    // The object name and the widget names checked below are looked up by findChild across the
    // whole suite, so renaming any of them breaks the other slots too.
    QCOMPARE(m_window->objectName(), QString("Flskdd"));
    QCOMPARE(m_window->windowTitle(), QString("历史快递单"));
    for (const char* name : {"SpeedButton1", "SpeedButton2", "SpeedButton3", "SpeedButton4", "SpeedButton5",
                             "SpeedButton6", "SpeedButton7", "SpeedButton8", "SpeedButton9", "SpeedButton10",
                             "SpeedButton11", "SpeedButton12", "ListBox1", "StringGrid1", "DY", "TC"})
        QVERIFY2(m_window->findChild<QWidget*>(name), name);
    // The grid has 92 columns; column 44 is the waybill number, the index used again by cell() and
    // the export slot.
    QCOMPARE(grid()->model()->columnCount(), 92);
    QCOMPARE(headerText(grid(), 44), QString("快递单号"));
    // Header, one empty row, footer.
    QCOMPARE(rowCount(grid()), 1);
    // The visible blank row is not data: m_window->rowCount() stays 0 and there is no current row.
    QCOMPARE(cellText(grid(), 0, 0), QString());
    auto* footer = m_window->findChild<QTableView*>("Footer");
    QVERIFY(footer && footer->isVisible());
    QCOMPARE(footer->model()->rowCount(), 1);
    QCOMPARE(m_window->rowCount(), 0);
    QCOMPARE(m_window->currentRow(), -1);
    QCOMPARE(tool("SpeedButton3")->text(), QString("确认签收"));
    // One confirmation is queued on purpose; delete and sign-off with no current row must ask
    // nothing, so the answer is left unused.
    ModalDriver driver;
    driver.confirmTip();
    m_window->deleteCurrent();
    m_window->toggleSignOff();
    QTest::qWait(50);
    QVERIFY(!driver.allAnswered()); // nothing was asked
    // Neither action touched the progress bar, and DY stays disabled while the list is empty.
    QCOMPARE(m_frame->progressBar()->value(), 0);
    QVERIFY(!m_window->findChild<QWidget*>("DY")->isEnabled());
}

void TestHistoryWindow::listsWaybillsWithBandsAndCurrentRow()
{
    const QDate today = QDate::currentDate();
    // Three waybills at 40 days back, today (EMS, signed) and 3 days back (EMS, unsigned, number
    // 0012), in serial order 1, 2, 3.
    addWaybill(main(), {1, "张三", today.addDays(-40)});
    addWaybill(main(), {2, "李四", today, "EMS", true});
    addWaybill(main(), {3, "王五", today.addDays(-3), "EMS", false, "0012"});
    openWindow();
    auto* list = m_window->findChild<QListWidget*>("ListBox1");
    // ListBox1 offers six date windows; item 1 is the three-day one clicked below.
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->item(1)->text(), QString("最近三天单据"));
    QCOMPARE(rowCount(grid()), 3);
    // Column 0 is the row number, column 24 the recipient, column 5 the signed text and column 72
    // a checkbox column.
    QCOMPARE(cellText(grid(), 2, 0), QString("3"));
    QCOMPARE(cellText(grid(), 2, 24), QString("王五"));
    QCOMPARE(cellText(grid(), 1, 5), QString("已签收"));
    QCOMPARE(m_window->cell(2, 44), QString("0012"));
    QCOMPARE(cellCheck(grid(), 0, 72), Qt::Unchecked);

    // Making row 1 current paints it with the palette highlight, while rows 0 and 2 both keep the
    // colour E3FEDA.
    setCurrentCell(grid(), 1, 3);
    QCOMPARE(m_window->currentRow(), 1);
    const QColor highlight = QGuiApplication::palette().color(QPalette::Highlight);
    QCOMPARE(grid()->model()->index(1, 3).data(Qt::BackgroundRole).value<QBrush>().color(), highlight);
    QCOMPARE(grid()->model()->index(2, 3).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xE3, 0xFE, 0xDA));
    QCOMPARE(grid()->model()->index(0, 3).data(Qt::BackgroundRole).value<QBrush>().color(),
             QColor(0xE3, 0xFE, 0xDA));
    // Row 1 holds the signed waybill, so the sign button turns into its cancel form.
    QCOMPARE(tool("SpeedButton3")->text(), QString("取消签收"));

    // The three-day window: today and three days back.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    // The 40-day-old waybill drops out, leaving serials 2 and 3 in column 1.
    QCOMPARE(rowCount(grid()), 2);
    QCOMPARE(cellText(grid(), 0, 1), QString("2"));
    QCOMPARE(cellText(grid(), 1, 1), QString("3"));
}

void TestHistoryWindow::signAndUnsignFollowTheRow()
{
    addWaybill(main(), {4, "张三"});
    openWindow();
    QCOMPARE(tool("SpeedButton3")->text(), QString("确认签收"));
    ModalDriver driver;
    // A cancelled question must leave the Sign column false in the database.
    driver.cancelTip();
    m_window->toggleSignOff();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("您确认要签收当前单据吗?"));
    QVERIFY(!main().scalar("SELECT Sign FROM ExpressList WHERE PaLi=4").toBool());

    driver.confirmTip();
    m_window->toggleSignOff();
    QVERIFY(main().scalar("SELECT Sign FROM ExpressList WHERE PaLi=4").toBool());
    QCOMPARE(cellText(grid(), 0, 5), QString("已签收"));
    // Signing writes the sign time into column 4; it must be within two minutes of now.
    const QDateTime shown = QDateTime::fromString(cellText(grid(), 0, 4), "yyyy-MM-dd HH:mm:ss");
    QVERIFY(qAbs(shown.secsTo(QDateTime::currentDateTime())) < 120);
    QCOMPARE(tool("SpeedButton3")->text(), QString("取消签收"));

    driver.confirmTip();
    m_window->toggleSignOff();
    // The second confirmed toggle unsigns, clearing both the time and the signed text.
    QCOMPARE(driver.tipTexts().last(), QString("您确认要取消签收当前单据吗?"));
    QVERIFY(!main().scalar("SELECT Sign FROM ExpressList WHERE PaLi=4").toBool());
    QCOMPARE(cellText(grid(), 0, 4), QString());
    QCOMPARE(cellText(grid(), 0, 5), QString());
    QCOMPARE(tool("SpeedButton3")->text(), QString("确认签收"));

    // Deleted by another desk meanwhile: the message says so and the row stays as it was.
    main().exec("DELETE FROM ExpressList");
    // Two answers are needed: the first for the sign question, the second for the message that
    // serial 4 no longer exists.
    driver.confirmTip().confirmTip();
    m_window->toggleSignOff();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts().last(), QString("流水号【4】的快递单不存在"));
    QCOMPARE(cellText(grid(), 0, 5), QString());
}

void TestHistoryWindow::deleteAsksFirst()
{
    addWaybill(main(), {1, "张三"});
    addWaybill(main(), {2, "李四"});
    openWindow();
    // Row 1 holds serial 2, so the confirmed delete below must leave only PaLi 1.
    setCurrentCell(grid(), 1, 1);
    ModalDriver driver;
    driver.cancelTip();
    QTest::mouseClick(tool("SpeedButton2"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    // The cancelled attempt asks exactly once and deletes nothing.
    QCOMPARE(driver.tipTexts(), QStringList{"数据删除后不能恢复，请确认删除"});
    QCOMPARE(waybillCount(), 2);
    driver.confirmTip();
    QTest::mouseClick(tool("SpeedButton2"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QCOMPARE(main().scalar("SELECT PaLi FROM ExpressList").toInt(), 1);
    // The grid drops the deleted row without a fresh listing.
    QCOMPARE(rowCount(grid()), 1);
}

void TestHistoryWindow::layoutSurvivesClosing()
{
    openWindow();
    auto* menu = grid()->findChild<ColumnHeaderMenu*>();
    QVERIFY(menu);
    // The header menu acts on the column stored in the grid's menuColumn property, here column 3.
    grid()->setProperty("menuColumn", 3);
    menu->hideCurrentColumn();
    const LayoutStore store(m_context->data()->config());
    // Hiding writes width 0 to slot 3 of the stored layout at once, before the window is closed.
    QCOMPARE(store.read("历史快递单").slotInt(3), 0);
    // SpeedButton11 toggles the date-window list; this first click hides it.
    m_window->findChild<QToolButton*>("SpeedButton11")->click(); // the list goes
    auto* list = m_window->findChild<QListWidget*>("ListBox1");
    QVERIFY(!list->isVisible());
    list->setCurrentRow(4);
    m_window->close();
    // Closing removes the PFlskdd tab asynchronously, so the test waits for it before reading the
    // stored layout.
    QVERIFY(QTest::qWaitFor([this] { return !m_frame->tabKeys().contains("PFlskdd"); }));

    const LayoutRow stored = store.read("历史快递单");
    QCOMPARE(stored.slot(0), QString("0"));
    // Slot 96 holds the list's selected row, 4 here, which the reopened window restores.
    QCOMPARE(stored.slotInt(96), 4);
    openWindow();
    // The reopened window is a new object, so the list and the header menu must be looked up
    // again.
    list = m_window->findChild<QListWidget*>("ListBox1");
    QCOMPARE(list->currentRow(), 4);
    QVERIFY(!list->isVisible());
    QVERIFY(grid()->isColumnHidden(3));
    // Offered again under its group of "添加一列".
    menu = grid()->findChild<ColumnHeaderMenu*>();
    // The hidden column is offered again under the first group of the AddColumn submenu; only
    // visible actions count, and column 3 is the only one offered.
    QMenu* add = menu->menu()->findChild<QMenu*>("AddColumn");
    QStringList groups;
    for (QAction* item : add->actions())
        groups << item->text();
    QCOMPARE(groups,
             (QStringList{"表头部分", "寄件人部分", "收件人部分", "其它部分", "自定义部分", "钩选部分"}));
    QMenu* head = add->actions().first()->menu();
    QStringList offered;
    for (QAction* item : head->actions())
        if (item->isVisible())
            offered << item->text();
    QCOMPARE(offered, QStringList{"开单时间"});

    // Hiding and then showing column 6 must bring it back at width 42, both on screen and in the
    // store.
    grid()->setProperty("menuColumn", 6);
    menu->hideCurrentColumn();
    menu->showColumn(6);
    QCOMPARE(grid()->columnWidth(6), 42);
    QCOMPARE(store.read("历史快递单").slotInt(6), 42);
    // The second click shows the list again at kListWidth.
    m_window->findChild<QToolButton*>("SpeedButton11")->click();
    QVERIFY(list->isVisible());
    QCOMPARE(list->width(), HistoryWindow::kListWidth);
}

void TestHistoryWindow::rightsPerButton_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("删除") << 4 << QStringList{"SpeedButton2"};
    QTest::newRow("签收") << 5 << QStringList{"SpeedButton3", "SpeedButton4", "SpeedButton5"};
    QTest::newRow("打印") << 6 << QStringList{"SpeedButton7", "SpeedButton8", "SpeedButton9"};
    QTest::newRow("打开") << 2 << QStringList{"SpeedButton1"};
}

void TestHistoryWindow::rightsPerButton()
{
    QFETCH(int, right);
    QFETCH(QStringList, buttons);
    // Finds the 历史快递单 row in rights block 100; row > 0 proves it was found.
    RightsRow history;
    for (const RightsRow& row : rightsBlock(100).rows)
        if (row.name == QStringLiteral("历史快递单"))
            history = row;
    QVERIFY(history.row > 0);
    QString permissions = administratorPermissions();
    // Starts from full administrator rights and clears only the one right under test.
    setRight(permissions, history.block, history.row, right, false);
    m_context->setPermissions(permissions);
    openWindow();
    // No-op openers are set before the check so that no button stays disabled merely for lack of
    // an opener.
    const auto wire = [](HistoryGridAccess&) {};
    m_window->setWaybillOpener([](int) {});
    m_window->setTrackingOpener(wire);
    m_window->setBatchTrackingOpener(wire);
    m_window->setImportOpener(wire);
    for (int n = 1; n <= 12; ++n) {
        const QString name = QString("SpeedButton%1").arg(n);
        // Every button outside the row's list is expected enabled, except SpeedButton6, which is
        // expected disabled in every row.
        const bool expected = !buttons.contains(name) && n != 6;
        QVERIFY2(m_window->findChild<QToolButton*>(name)->isEnabled() == expected, qPrintable(name));
    }
}

void TestHistoryWindow::openersWaitForTheirWindows()
{
    addWaybill(main(), {7, "张三", {}, "EMS", false, "EM123"});
    openWindow();
    // Without openers these four buttons start disabled.
    for (const char* name : {"SpeedButton1", "SpeedButton4", "SpeedButton5", "SpeedButton8"})
        QVERIFY2(!tool(name)->isEnabled(), name);
    QList<int> opened;
    m_window->setWaybillOpener([&opened](int serial) { opened << serial; });
    QVERIFY(tool("SpeedButton1")->isEnabled());
    // A single click selects the cell; the double click on it then calls the waybill opener with
    // serial 7.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {},
                      grid()->visualRect(cellIndex(grid(), 0, 2)).center());
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {},
                       grid()->visualRect(cellIndex(grid(), 0, 2)).center());
    QCOMPARE(opened, QList<int>{7});
    // The context records JYLC_CK as the place the waybill was opened from.
    QCOMPARE(m_context->openedFrom(), QString("JYLC_CK"));

    QString seen;
    // The tracking opener reads and writes the grid through HistoryGridAccess; writing the signed
    // text must refresh the cell and flip SpeedButton3 to its cancel form.
    m_window->setTrackingOpener([&seen](HistoryGridAccess& access) {
        seen = access.cell(access.currentRow(), HistoryColumns::kWaybillNumber);
        access.setCell(access.currentRow(), HistoryColumns::kSigned, HistoryColumns::signedText());
    });
    QTest::mouseClick(tool("SpeedButton4"), Qt::LeftButton);
    QCOMPARE(seen, QString("EM123"));
    QCOMPARE(cellText(grid(), 0, 5), QString("已签收"));
    QCOMPARE(tool("SpeedButton3")->text(), QString("取消签收"));
}

void TestHistoryWindow::exportLeavesHiddenColumnsOut()
{
    // Inserted with plain SQL to fill the phone, postcode, custom and check columns that
    // addWaybill does not set.
    main().exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName,AddDate,QT4,DW10,DW12,ZDY10,GX1) "
                "VALUES(?,?,?,?,?,?,?,?,?)",
                {1, 1, "EMS", QDate::currentDate().toString("yyyy-MM-dd"), "00123456789012", "01087654321",
                 "010010", "自定义", true});
    openWindow();
    // Columns 0 to 2 stay, plus 33, 35, 44, 71 and 72, so the export has eight columns in that
    // order.
    for (int c = 3; c < 92; ++c)
        if (c != 44 && c != 33 && c != 35 && c != 71 && c != 72)
            grid()->setColumnHidden(c, true);
    QString proposed;
    const QString path = m_dir->filePath("导出.xls");
    // The chooser records the suggested name and returns a .xls path; the sheet is read back from
    // 导出.xlsx, so the saved file carries the .xlsx suffix.
    m_window->setFileChooser([&](const QString& suggested) {
        proposed = suggested;
        return path;
    });
    ModalDriver driver;
    driver.confirmTip();
    QTest::mouseClick(tool("SpeedButton9"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"导出成功"});
    QVERIFY(proposed.endsWith("历史快递单_导出到Excel.xlsx"));
    const XlsxSheet sheet = readXlsxSheet(m_dir->filePath("导出.xlsx"));
    QVERIFY(sheet.ok);
    // Hidden columns are left out, and the header row uses the grid's header texts.
    QCOMPARE(sheet.rows.value(0), (QStringList{"行号", "流水号", "报表名称", "收件人电话", "收件人邮编",
                                               "快递单号", "自定义10", "勾选01"}));
    QCOMPARE(sheet.rows.value(1),
             (QStringList{"1", "1", "EMS", "01087654321", "010010", "00123456789012", "自定义", "√"}));
    // Every cell is written as text, which keeps leading zeros such as 010010 and 0012 intact.
    QVERIFY(sheet.nonTextCells.isEmpty());
    QCOMPARE(m_frame->progressBar()->value(), 0);
}

void TestHistoryWindow::searchDialogFillsTheGrid_data()
{
    QTest::addColumn<QString>("recipient");
    QTest::addColumn<bool>("equals");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("sign");
    QTest::addColumn<bool>("clearFirst");
    QTest::addColumn<QStringList>("serials");
    QTest::newRow("contains") << "张" << false << ""
                              << "" << 0 << false << QStringList{"1", "2", "3"};
    // 等于 matches the whole name, so only serial 3 (张) remains, whereas 包含 also finds 张三 and 小张.
    QTest::newRow("equals") << "张" << true << ""
                            << "" << 0 << false << QStringList{"3"};
    // An apostrophe in the value must still match serial 4 exactly.
    QTest::newRow("quote") << "O'Brien" << true << ""
                           << "" << 0 << false << QStringList{"4"};
    QTest::newRow("both dates") << "" << false << "2016-05-02"
                                << "2016-05-03" << 0 << false << QStringList{"2", "3"};
    // A start date with no end date filters nothing: all four waybills remain.
    QTest::newRow("one date") << "" << false << "2016-05-02"
                              << "" << 0 << false << QStringList{"1", "2", "3", "4"};
    QTest::newRow("signed") << "" << false << ""
                            << "" << 2 << false << QStringList{"2"};
    // Index 1 keeps the unsigned matches of 张, serials 1 and 3; index 2 keeps only the signed
    // serial 2.
    QTest::newRow("unsigned") << "张" << false << ""
                              << "" << 1 << false << QStringList{"1", "3"};
    // QC clears every field before OK, so all four waybills return despite the other settings.
    QTest::newRow("cleared") << "张" << true << "2016-05-02"
                             << "2016-05-03" << 2 << true << QStringList{"1", "2", "3", "4"};
}

void TestHistoryWindow::searchDialogFillsTheGrid()
{
    QFETCH(QString, recipient);
    QFETCH(bool, equals);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, sign);
    QFETCH(bool, clearFirst);
    QFETCH(QStringList, serials);
    addWaybill(main(), {1, "张三", QDate(2016, 5, 1)});
    addWaybill(main(), {2, "小张", QDate(2016, 5, 2), "EMS", true});
    addWaybill(main(), {3, "张", QDate(2016, 5, 3)});
    addWaybill(main(), {4, "O'Brien", QDate(2016, 5, 4)});
    openWindow();
    QCOMPARE(rowCount(grid()), 4);
    ModalDriver driver;
    // The callback fills the dialog, and the driver then closes it with its QD button.
    driver.answer("QD", [&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("快递查找"));
        dialog->findChild<QLineEdit*>("Edit1")->setText(recipient);
        auto* toggle = dialog->findChild<QToolButton*>("SpeedButton1");
        QCOMPARE(toggle->text(), QString("包含"));
        if (equals)
            toggle->click();
        QCOMPARE(toggle->text(), equals ? QString("等于") : QString("包含"));
        dialog->findChild<QLineEdit*>("Edit7")->setText(from);
        dialog->findChild<QLineEdit*>("Edit8")->setText(to);
        auto* signState = dialog->findChild<QComboBox*>("ComboBox2");
        QCOMPARE(signState->itemText(2), QString("已签收"));
        signState->setCurrentIndex(sign);
        auto* templates = dialog->findChild<QComboBox*>("ComboBox1");
        // The template list begins with an empty item, and the demo template appears after it.
        QCOMPARE(templates->itemText(0), QString());
        QVERIFY(templates->findText(kDemoTemplateName) > 0);
        if (clearFirst)
            dialog->findChild<QPushButton*>("QC")->click();
    });
    QTest::mouseClick(tool("SpeedButton10"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QStringList shown;
    for (int r = 0; r < m_window->rowCount(); ++r)
        shown << cellText(grid(), r, 1);
    QCOMPARE(shown, serials);
    // The date-window list keeps its selection.
    QCOMPARE(m_window->findChild<QListWidget*>("ListBox1")->currentRow(), 0);
}

void TestHistoryWindow::searchRefusesAnUnreadableDate()
{
    addWaybill(main(), {1, "张三"});
    openWindow();
    ModalDriver driver;
    driver
        .answer("QD",
                [](QWidget* dialog) {
                    // Month 13 cannot be read as a date, so the search must refuse it.
                    dialog->findChild<QLineEdit*>("Edit7")->setText("2016-13-01");
                    dialog->findChild<QLineEdit*>("Edit8")->setText("2016-05-01");
                })
        .confirmTip()
        .answer("TC");
    QTest::mouseClick(tool("SpeedButton10"), Qt::LeftButton);
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"【制单日期】应为yyyy-mm-dd格式的日期"});
    // The search dialog comes back after the tip, and the grid keeps its single row.
    QCOMPARE(driver.windows(), (QStringList{"Fkdcz", "Ftishi", "Fkdcz"}));
    QCOMPARE(m_window->rowCount(), 1);
}

void TestHistoryWindow::tenThousandRowsAreReadByThePage()
{
    {
        // One transaction for all 10000 inserts.
        Transaction transaction(main());
        for (int serial = 1; serial <= 10000; ++serial)
            addWaybill(main(), {serial, QString("收件人%1").arg(serial)});
        transaction.commit();
    }
    openWindow();
    HistoryListModel* model = m_window->model();
    QCOMPARE(rowCount(grid()), 10000);
    // The grid reports all 10000 rows after at most two page reads, so rows are fetched by the
    // page as they are needed.
    QVERIFY(model->pagesRead() <= 2);
    grid()->setFocus();
    // Ctrl+End jumps to the last row, reading no more than four pages in all.
    QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_window->currentRow(), 9999);
    QCOMPARE(cellText(grid(), 9999, 1), QString("10000"));
    QCOMPARE(cellText(grid(), 9999, 0), QString("10000"));
    QVERIFY2(model->pagesRead() <= 4, qPrintable(QString::number(model->pagesRead())));
}

void TestHistoryWindow::commonSearchTextReachesItsWholeLength_data()
{
    // Selects how the full count is reached: by waiting, or by pressing Ctrl+End.
    QTest::addColumn<bool>("ctrlEnd");
    QTest::newRow("when typing pauses") << false;
    QTest::newRow("at Ctrl+End") << true;
}

// A common text is listed from a count that stops early; the whole length follows.
void TestHistoryWindow::commonSearchTextReachesItsWholeLength()
{
    QFETCH(bool, ctrlEnd);
    // 150 more waybills than the count limit, so a filter that matches all of them hits that
    // limit.
    const int waybills = HistoryListing::kCountLimit + 150;
    {
        Transaction transaction(main());
        for (int serial = 1; serial <= waybills; ++serial)
            addWaybill(main(), {serial, QString("收件人%1").arg(serial)});
        transaction.commit();
    }
    openWindow();
    HistoryListModel* model = m_window->model();
    HistoryFilter rare;
    // Only 收件人1099 contains 人1099 here, so the count finishes and the length is known at once.
    rare.addText("DW1", "人1099", HistoryFilter::Match::Contains);
    m_window->fillHistoryGrid(rare);
    QVERIFY(model->isLengthKnown());
    QCOMPARE(m_window->rowCount(), 1);
    QCOMPARE(cellText(grid(), 0, 1), QString("1099"));

    HistoryFilter common;
    common.addText("DW1", "人", HistoryFilter::Match::Contains);
    m_window->fillHistoryGrid(common);
    // Every recipient contains 人; the count stops at kCountLimit and the grid shows that many rows
    // for now.
    QVERIFY(!model->isLengthKnown());
    QCOMPARE(m_window->rowCount(), HistoryListing::kCountLimit);
    QCOMPARE(cellText(grid(), 0, 1), QString("1"));
    // The unfinished count leaves the progress bar at 0.
    QCOMPARE(m_frame->progressBar()->value(), 0);
    if (ctrlEnd) {
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(model->isLengthKnown());
        QCOMPARE(m_window->currentRow(), waybills - 1);
        QCOMPARE(cellText(grid(), waybills - 1, 1), QString::number(waybills));
    } else {
        // Without Ctrl+End the full length arrives later, so the check polls until it does.
        QTRY_VERIFY(model->isLengthKnown());
    }
    QCOMPARE(m_window->rowCount(), waybills);
    QCOMPARE(rowCount(grid()), waybills);
}

void TestHistoryWindow::reprintShowsThePreview()
{
    addWaybill(main(), {5, "张三", {}, kDemoTemplateName});
    openWindow();
    ModalDriver driver;
    // Answers the next window, the report preview, without naming a button.
    driver.answer({});
    QTest::mouseClick(tool("SpeedButton7"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.windows(), QStringList{"ReportPreview"});
    // A template that is gone is named.
    main().exec("UPDATE ExpressList SET ReportName=? WHERE PaLi=5", {"没有的模板"});
    driver.confirmTip();
    QTest::mouseClick(tool("SpeedButton7"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QVERIFY(driver.tipTexts().last().contains("没有的模板"));
}

void TestHistoryWindow::severalWindowsAtOnce()
{
    addWaybill(main(), {1, "张三"});
    // Each trigger of KD2 opens another history window; the second tab gets the key PFlskdd_1.
    m_frame->menuAction("KD2")->trigger();
    m_frame->menuAction("KD2")->trigger();
    QTRY_VERIFY(m_frame->tabKeys().contains("PFlskdd"));
    QTRY_VERIFY(m_frame->tabKeys().contains("PFlskdd_1"));
    const QList<HistoryWindow*> windows = m_frame->findChildren<HistoryWindow*>();
    QCOMPARE(windows.size(), 2);
    ModalDriver driver;
    driver.confirmTip();
    // Deleting in the first window removes the only row there but not from the second window's
    // list.
    windows.first()->deleteCurrent();
    // The other window keeps what it showed until it lists again.
    QCOMPARE(windows.last()->rowCount(), 1);
    QCOMPARE(windows.first()->rowCount(), 0);
}

// 行号 and 流水号 stay at the left edge while the grid scrolls sideways; a row number of a
// million and an 11-digit mobile number show whole.
void TestHistoryWindow::firstColumnsStayAndNumbersFit()
{
    addWaybill(main(), {1, "张三", QDate::currentDate()});
    addWaybill(main(), {2, "李四", QDate::currentDate()});
    openWindow();
    QTableView* view = grid();
    const QFontMetrics metrics = view->fontMetrics();
    // Row number and serial columns must fit a seven-digit number plus 8 pixels.
    for (int c : {HistoryColumns::kRowNumber, HistoryColumns::kSerial})
        QVERIFY2(view->columnWidth(c) >= metrics.horizontalAdvance("1000000") + 8,
                 qPrintable(headerText(view, c)));
    // All four phone columns must fit an 11-digit number plus 8 pixels.
    for (int c : {HistoryColumns::kSenderMobile, HistoryColumns::kSenderPhone,
                  HistoryColumns::kRecipientMobile, HistoryColumns::kRecipientPhone})
        QVERIFY2(view->columnWidth(c) >= metrics.horizontalAdvance("18521237456") + 8,
                 qPrintable(headerText(view, c)));
    QCOMPARE(headerText(view, HistoryColumns::kSenderMobile), QString("寄件人手机"));
    QCOMPARE(headerText(view, HistoryColumns::kRecipientPhone), QString("收件人电话"));

    // StringGrid1_Frozen is a separate view laid over the grid's viewport, showing only columns 0
    // and 1.
    auto* frozen = view->findChild<QTableView*>("StringGrid1_Frozen");
    QVERIFY(frozen);
    // Scrolling fully right moves the serial column out of the grid's own view, while the frozen
    // overlay stays at the viewport's left edge.
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    QVERIFY(view->columnViewportPosition(1) < 0); // the grid itself scrolled the serial away
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->geometry().left(), view->viewport()->geometry().left());
    QCOMPARE(frozen->width(), view->columnWidth(0) + view->columnWidth(1));
    QVERIFY(frozen->isColumnHidden(2));
    // The overlay shows the same data, and a click in it moves the window's current row.
    QCOMPARE(frozen->model()->index(1, 1).data().toString(), cellText(view, 1, 1));
    const QRect serialCell = frozen->visualRect(frozen->model()->index(1, 1));
    QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {}, serialCell.center());
    QCOMPARE(m_window->currentRow(), 1);
}

// The footer row under the grid keeps 行号 and 流水号 in view like the grid does, at the same
// place and width.
void TestHistoryWindow::footerKeepsTheFirstColumnsToo()
{
    addWaybill(main(), {1, "张三", QDate::currentDate()});
    openWindow();
    auto* footer = m_window->findChild<QTableView*>("Footer");
    QVERIFY(footer);
    auto* frozen = footer->findChild<QTableView*>("Footer_Frozen");
    QVERIFY(frozen);
    auto* gridFrozen = grid()->findChild<QTableView*>("StringGrid1_Frozen");
    // Widening column 1 by 30 first checks that the footer's overlay follows the grid's widths
    // rather than its own.
    grid()->setColumnWidth(1, grid()->columnWidth(1) + 30);
    grid()->horizontalScrollBar()->setValue(grid()->horizontalScrollBar()->maximum());
    QVERIFY(footer->columnViewportPosition(1) < 0); // the footer itself scrolled with the grid
    QVERIFY(frozen->isVisible());
    // The footer overlay has no header and starts at the footer viewport's top-left corner.
    QVERIFY(frozen->horizontalHeader()->isHidden());
    QCOMPARE(frozen->geometry().topLeft(), footer->viewport()->geometry().topLeft());
    QCOMPARE(frozen->width(), gridFrozen->width());
    QCOMPARE(frozen->columnViewportPosition(1), gridFrozen->columnViewportPosition(1));
    QVERIFY(frozen->isColumnHidden(2));
    // Both overlays must sit at the same x position within the window.
    QCOMPARE(frozen->mapTo(m_window, QPoint()).x(), gridFrozen->mapTo(m_window, QPoint()).x());
}

void TestHistoryWindow::databaseFailureIsToldInChinese_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("tips");

    QTest::newRow("list") << "list" << QStringList{"历史快递单读取不成功：数据库出错"};
    QTest::newRow("export") << "export" << QStringList{"导出不成功：数据库出错"};
    QTest::newRow("delete") << "delete"
                            << QStringList{"数据删除后不能恢复，请确认删除", "删除不成功：数据库出错"};
    QTest::newRow("sign") << "sign" << QStringList{"您确认要签收当前单据吗?", "签收不成功：数据库出错"};
}

// The driver's own words and the statement go to the log, never to the user.
void TestHistoryWindow::databaseFailureIsToldInChinese()
{
    QFETCH(QString, action);
    QFETCH(QStringList, tips);
    addWaybill(main(), {1, "张三", QDate::currentDate()});
    openWindow();
    QCOMPARE(rowCount(grid()), 1);
    // Renaming the table makes every statement on ExpressList fail.
    main().exec("ALTER TABLE ExpressList RENAME TO ExpressListGone");
    m_window->setFileChooser([this](const QString&) { return m_dir->filePath("导出.xlsx"); });
    // The warning that starts with "history list: " and names ExpressList is expected and kept out
    // of the test output.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^history list: .*ExpressList"));
    ModalDriver driver;
    // One confirmation for each expected tip.
    for (int i = 0; i < tips.size(); ++i)
        driver.confirmTip();
    if (action == "list")
        m_window->refreshDateWindow();
    else if (action == "export")
        m_window->exportList();
    else if (action == "delete")
        m_window->deleteCurrent();
    else
        m_window->toggleSignOff();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), tips);
    // The table gets its name back after the checks.
    main().exec("ALTER TABLE ExpressListGone RENAME TO ExpressList");
}

QTEST_MAIN(TestHistoryWindow)
#include "tst_history_window.moc"
