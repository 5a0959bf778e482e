/*
 * Qt tests of the Excel import dialog, each run once per database engine row, with a fresh
 * AdminHome and context built in init and released in cleanup. A test opens a generated workbook
 * either through the file chooser (browse) or with openWorkbook, sets the column boxes, and queues
 * ModalDriver answers before clicking a button, because the prompts that follow are modal. It then
 * checks the grid, the proposed mapping, the preview label, the prompt texts and the rows left in
 * ExpressList and CaZuLog. The dialog's child widgets are reached by object name through child, so
 * a renamed widget makes the lookup return null.
 */
#include "../admin/admin_fixture.h"
#include "engine_rows.h"
#include "history/import_format_memory.h"
#include "history/ui/excel_import_dialog.h"
#include "modal_driver.h"
#include "shell/layout_store.h"
#include "test_workbooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <QtTest>
#include <xlsxwriter.h>

using namespace parvel;
using namespace parvel::test;

namespace {

// Logs the missing object name so a failed lookup can be identified in the test output; the null
// result is still returned to the caller.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

// Collects every item text in index order, the empty first item included, so a whole box list can
// be compared in one QCOMPARE.
QStringList comboTexts(QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// A header row and three orders: the header texts are what the dialog maps to fields, the second
// order has an apostrophe in its name, and the third has an empty phone cell.
const TextRows kOrders{{"订单编号", "收货人", "手机", "收货地址"},
                       {"A-1", "张三", "13800138000", "深圳市南山区"},
                       {"A-2", "O'Neil", "13912345678", "广州市天河区"},
                       {"A-3", "王五", "", "北京市朝阳区"}};

// The first prompt of an import when no box is mapped to the template-name column;
// confirmedImportSavesClosesAndRemembers expects it before the confirmation question.
const QString kNoTemplateWarning =
    QStringLiteral("没有选择报表名称一栏：导入的快递单没有快递模板，以后不能重新打印，仍要导入吗?");

} // namespace

class TestExcelImportDialog : public QObject
{
    Q_OBJECT

private slots:
    // Global data rows: every test function runs once per engine, and init reads the engine with
    // QFETCH_GLOBAL.
    void initTestCase_data() { addEngineRows(); }
    void init();
    void cleanup();

    void browseShowsTheFirstThreeSheets();
    void sheetChangeReloadsTheGridAndBoxes();
    void confirmedImportSavesClosesAndRemembers();
    void declinedImportSavesNothing();
    void failedImportRollsBack();
    void unreadableWorkbookLeavesTheDialog();
    void rememberTickIsStoredWithTheLayout();
    void titleRowsAboveTheHeaderArePassedOver();
    void wheelOverABoxScrollsThePanel();
    void lostDigitsAreNamedBeforeImporting();
    void stopDuringTheImportSavesNothing();

private:
    const Database& main() { return m_context->data()->main(); }
    // Counts the saved waybills; the tests compare it with 0 when an import must leave nothing
    // behind.
    int waybills() { return main().scalar("SELECT COUNT(*) FROM ExpressList").toInt(); }
    QString workbook();
    // Clicks "浏览文件" and picks `path`; `then` answers what follows (a message).
    void browse(ExcelImportDialog& dialog, const QString& path, ModalDriver* then = nullptr);

    // A new home is made in init for each test function and engine row, and m_context is taken
    // from it.
    std::unique_ptr<AdminHome> m_home;
    std::unique_ptr<AppContext> m_context;
    // One temporary folder for the whole test object; workbook() rewrites orders.xlsx in it on
    // each call.
    QTemporaryDir m_dir;
};

// Reads the engine of the current global data row and builds the home and context the dialog is
// given.
void TestExcelImportDialog::init()
{
    QFETCH_GLOBAL(int, engine);
    m_home = std::make_unique<AdminHome>(Engine(engine));
    m_context = m_home->context();
}

// The context is released before the home it was taken from.
void TestExcelImportDialog::cleanup()
{
    m_context.reset();
    m_home.reset();
}

// Five sheets: the second has two columns, the third is empty, so selecting it yields a grid with
// no columns, and only the first three are expected in the sheet box.
QString TestExcelImportDialog::workbook()
{
    return writeWorkbook(m_dir.filePath("orders.xlsx"), {{"订单", kOrders},
                                                         {"第二页", {{"姓名", "电话"}, {"甲", "1"}}},
                                                         {"第三页", {}},
                                                         {"第四页", {{"x"}}},
                                                         {"第五页", {{"y"}}}});
}

// Queues an answer for the chooser window, clicks LL, waits until every queued answer has been
// used, and checks the chooser's caption.
void TestExcelImportDialog::browse(ExcelImportDialog& dialog, const QString& path, ModalDriver* then)
{
    ModalDriver own;
    // With no driver given, a local one answers the chooser only; a caller's driver can also hold
    // answers for what follows the choice.
    ModalDriver& driver = then ? *then : own;
    QString caption;
    driver.answer("QD", [&](QWidget* chooser) {
        caption = chooser->windowTitle();
        // The dialog lists its folder in a thread and may reset the name box when that list comes;
        // on a busy machine it comes late, so the choice is made once the folder is shown and then
        // typed as a whole path, which needs no list.
        auto* files = static_cast<QFileDialog*>(chooser);
        files->selectFile(path);
        // Waits up to 5000 ms for the chooser to show the file's folder, then 50 ms more, before
        // the full path is typed into the name box.
        QTest::qWaitFor([files, &path] { return files->directory() == QFileInfo(path).absoluteDir(); }, 5000);
        QTest::qWait(50);
        if (auto* name = chooser->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(path);
    });
    // A tip after the chooser is confirmed only when the caller passes its driver, as
    // unreadableWorkbookLeavesTheDialog does for the read error.
    if (then)
        then->confirmTip();
    QTest::mouseClick(child<QPushButton>(&dialog, "LL"), Qt::LeftButton);
    // The chooser is modal, so the answers run inside the click; QTRY_VERIFY keeps processing
    // events until all are used or its timeout passes.
    QTRY_VERIFY(driver.allAnswered());
    QCOMPARE(caption, QStringLiteral("请选择要导入的EXCEL文件"));
}

void TestExcelImportDialog::browseShowsTheFirstThreeSheets()
{
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    QCOMPARE(dialog.objectName(), QStringLiteral("Fexcdr"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Excel导入"));
    QCOMPARE(child<QPushButton>(&dialog, "DR")->text(), QStringLiteral("导入(E)"));
    QCOMPARE(child<QPushButton>(&dialog, "TC")->text(), QStringLiteral("退 出(C)"));
    QVERIFY(child<QLineEdit>(&dialog, "Edit1")->isReadOnly());
    QVERIFY(child<QCheckBox>(&dialog, "CheckBox1")->isChecked());

    const QString path = workbook();
    browse(dialog, path);
    QCOMPARE(child<QLineEdit>(&dialog, "Edit1")->text(), path);
    auto* sheets = child<QComboBox>(&dialog, "ComboBox1");
    // Five sheets are written but only three are listed, each name followed by "$".
    QCOMPARE(comboTexts(sheets), (QStringList{"订单$", "第二页$", "第三页$"}));
    QCOMPARE(sheets->currentIndex(), 0);

    auto* grid = child<QTableView>(&dialog, "StringGrid1");
    QAbstractItemModel* model = grid->model();
    // Three data rows because the header row becomes the column headers; five columns are a
    // leading column with an empty header plus A1..A4.
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->columnCount(), 5);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString());
    // Column headers read "A<n>·<header text>", numbered from 1 after the leading column.
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("A1·订单编号"));
    QCOMPARE(model->headerData(4, Qt::Horizontal).toString(), QStringLiteral("A4·收货地址"));
    QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("O'Neil"));
    // The leading column holds no text and is 10 pixels wide.
    QCOMPARE(model->index(1, 0).data().toString(), QString());
    QCOMPARE(grid->columnWidth(0), 10);

    // Every box offers the columns; the headers propose the mapping.
    QCOMPARE(comboTexts(child<QComboBox>(&dialog, "ZDY3")), (QStringList{"", "A1", "A2", "A3", "A4"}));
    // Proposed from the headers: the four mapped boxes here are the ones that make the preview
    // count 4 columns; ZY1 matched no header and stays empty.
    QCOMPARE(child<QComboBox>(&dialog, "QT5")->currentText(), QStringLiteral("A1"));
    QCOMPARE(child<QComboBox>(&dialog, "DW1")->currentText(), QStringLiteral("A2"));
    QCOMPARE(child<QComboBox>(&dialog, "DW9")->currentText(), QStringLiteral("A3"));
    QCOMPARE(child<QComboBox>(&dialog, "DW8")->currentText(), QStringLiteral("A4"));
    QCOMPARE(child<QComboBox>(&dialog, "ZY1")->currentText(), QString());
    // Three orders from the first sheet, and four boxes set (QT5, DW1, DW9, DW8).
    QCOMPARE(child<QLabel>(&dialog, "Preview")->text(), QStringLiteral("将导入3条快递单，已选择4个栏目"));
}

void TestExcelImportDialog::sheetChangeReloadsTheGridAndBoxes()
{
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    QVERIFY(dialog.openWorkbook(workbook()));
    // A4 is chosen in QT3 before the sheet changes, to see whether that choice survives.
    child<QComboBox>(&dialog, "QT3")->setCurrentIndex(4);
    child<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(1);
    QCOMPARE(child<QTableView>(&dialog, "StringGrid1")->model()->headerData(2, Qt::Horizontal).toString(),
             QStringLiteral("A2·电话"));
    // The second sheet has two columns, so the list shrinks to the empty item, A1 and A2, and QT3
    // falls back to the empty item instead of keeping A4.
    QCOMPARE(comboTexts(child<QComboBox>(&dialog, "QT3")), (QStringList{"", "A1", "A2"}));
    QCOMPARE(child<QComboBox>(&dialog, "QT3")->currentIndex(), 0);
    // The mapping now comes from the second sheet's headers, two fields in all.
    QCOMPARE(dialog.mapping(), (ImportMapping{{"DW1", 1}, {"DW10", 2}}));
    child<QComboBox>(&dialog, "ComboBox1")->setCurrentIndex(2);
    // The empty third sheet gives no columns; the preview shows 0 waybills and 0 columns.
    QCOMPARE(child<QTableView>(&dialog, "StringGrid1")->model()->columnCount(), 0);
    QCOMPARE(child<QLabel>(&dialog, "Preview")->text(), QStringLiteral("将导入0条快递单，已选择0个栏目"));
}

void TestExcelImportDialog::confirmedImportSavesClosesAndRemembers()
{
    const QString path = workbook();
    {
        ExcelImportDialog dialog(*m_context);
        dialog.show();
        QVERIFY(dialog.openWorkbook(path));
        // Index 0 is the empty item, so DW9 is unmapped; QT3 gets index 3, column A3, the phone
        // column.
        child<QComboBox>(&dialog, "DW9")->setCurrentIndex(0);
        child<QComboBox>(&dialog, "QT3")->setCurrentIndex(3);
        ModalDriver driver;
        // Three answers for three prompts: the no-template warning, the confirmation question and
        // the success message.
        driver.confirmTip().confirmTip().confirmTip();
        QTest::mouseClick(child<QPushButton>(&dialog, "DR"), Qt::LeftButton);
        QVERIFY(driver.allAnswered());
        QCOMPARE(driver.tipTexts(),
                 (QStringList{kNoTemplateWarning, "您确认要导入Excel到快递单记录吗?", "Excel导入成功"}));
        QCOMPARE(driver.tipKinds(), (QStringList{"Question", "Question", "Asterisk"}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        // The dialog is accepted and hidden, and the progress bar stops at 3, one step per order;
        // the dialog is destroyed at the end of the block before the database is read.
        QCOMPARE(child<QProgressBar>(&dialog, "ProgressBar1")->value(), 3);
    }
    QCOMPARE(waybills(), 3);
    // The second data row is stored with PaLi 2, and its apostrophe name arrives unchanged.
    QCOMPARE(main().scalar("SELECT DW1 FROM ExpressList WHERE PaLi=2").toString(), QStringLiteral("O'Neil"));
    QCOMPARE(main().scalar("SELECT QT3 FROM ExpressList WHERE PaLi=2").toString(),
             QStringLiteral("13912345678"));
    // DW9 was unmapped, so the phone went only into QT3.
    QCOMPARE(main().scalar("SELECT DW9 FROM ExpressList WHERE PaLi=2").toString(), QString());
    // A CaZuLog entry under BillName Excel导入 holds the sheet name in Val4, compared trimmed.
    QCOMPARE(main().scalar("SELECT Val4 FROM CaZuLog WHERE BillName=?", {"Excel导入"}).toString().trimmed(),
             QStringLiteral("订单$"));

    // The same headers next time: the mapping the user chose, not the guess.
    ExcelImportDialog again(*m_context);
    QVERIFY(again.openWorkbook(path));
    // The same headers recall the user's mapping: QT3 holds column 3 and DW9 is absent, unlike the
    // guess, which put column 3 in DW9.
    QCOMPARE(again.mapping(), (ImportMapping{{"QT5", 1}, {"DW1", 2}, {"QT3", 3}, {"DW8", 4}}));
}

void TestExcelImportDialog::declinedImportSavesNothing()
{
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    QVERIFY(dialog.openWorkbook(workbook()));
    ModalDriver driver;
    // Refusing the first prompt, the no-template warning, stops the import: the dialog stays open
    // and nothing is saved.
    driver.cancelTip();
    QTest::mouseClick(child<QPushButton>(&dialog, "DR"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QVERIFY(dialog.isVisible());
    QCOMPARE(waybills(), 0);
}

void TestExcelImportDialog::failedImportRollsBack()
{
    // Without CaZuLog the import cannot complete; the orders written before that point must not
    // remain.
    main().exec("DROP TABLE CaZuLog");
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    QVERIFY(dialog.openWorkbook(workbook()));
    ModalDriver driver;
    driver.confirmTip().confirmTip().confirmTip();
    QTest::mouseClick(child<QPushButton>(&dialog, "DR"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    // The third prompt is the failure message, the dialog is hidden, and the waybill count stays
    // 0.
    QCOMPARE(driver.tipTexts().value(2), QStringLiteral("Excel导入不成功"));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(waybills(), 0);
}

void TestExcelImportDialog::unreadableWorkbookLeavesTheDialog()
{
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    const QString good = workbook();
    QVERIFY(dialog.openWorkbook(good));
    // A file with an .xlsx name whose contents are not a readable workbook.
    const QString broken = writeTestFile(m_dir.filePath("broken.xlsx"), "PK\x03\x04 not really a zip");
    ModalDriver driver;
    browse(dialog, broken, &driver);
    // The only prompt is the read error; the path box and the grid still show the first workbook.
    QCOMPARE(driver.tipTexts(), QStringList{QStringLiteral("文件已损坏或不是Excel文件，不能读取")});
    QCOMPARE(child<QLineEdit>(&dialog, "Edit1")->text(), good);
    QCOMPARE(child<QTableView>(&dialog, "StringGrid1")->model()->rowCount(), 3);
}

void TestExcelImportDialog::rememberTickIsStoredWithTheLayout()
{
    {
        ExcelImportDialog dialog(*m_context);
        dialog.show();
        // Unticking CheckBox1 and resizing, then clicking TC, stores both with the dialog's
        // layout.
        child<QCheckBox>(&dialog, "CheckBox1")->setChecked(false);
        dialog.resize(800, 500);
        QTest::mouseClick(child<QPushButton>(&dialog, "TC"), Qt::LeftButton);
    }
    // The layout row under kLayoutKey keeps the tick as "0" in slot 0 and the width 800.
    const LayoutRow row = LayoutStore(m_context->data()->config()).read(ExcelImportDialog::kLayoutKey);
    QCOMPARE(row.slot(0), QStringLiteral("0"));
    QCOMPARE(row.width(), 800);
    ExcelImportDialog dialog(*m_context);
    // A new dialog restores the tick and the size before it is shown.
    QVERIFY(!child<QCheckBox>(&dialog, "CheckBox1")->isChecked());
    QCOMPARE(dialog.size(), QSize(800, 500));
}

void TestExcelImportDialog::titleRowsAboveTheHeaderArePassedOver()
{
    // A shop export: a title merged across the columns, an empty row, then the header.
    const QString path = m_dir.filePath("titled.xlsx");
    // Row 0 holds a title merged over four columns, row 1 is empty, row 2 is the header, and rows
    // 3 and 4 hold two orders; row 4 has only column B.
    lxw_workbook* book = workbook_new(path.toUtf8().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "订单");
    worksheet_merge_range(sheet, 0, 0, 0, 3, "某某旗舰店 订单导出 2026-03-04", nullptr);
    const char* header[] = {"订单编号", "收货人", "手机", "收货地址"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 2, lxw_col_t(c), header[c], nullptr);
    worksheet_write_string(sheet, 3, 0, "A-1", nullptr);
    worksheet_write_string(sheet, 3, 1, "张三", nullptr);
    worksheet_write_string(sheet, 4, 1, "李四", nullptr);
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);

    ExcelImportDialog dialog(*m_context);
    dialog.show();
    QVERIFY(dialog.openWorkbook(path));
    auto* headerRow = child<QComboBox>(&dialog, "HeaderRow");
    // Offered header rows skip the empty second row; the third, the first with several filled
    // cells, is chosen.
    QCOMPARE(comboTexts(headerRow), (QStringList{"第1行", "第3行", "第4行", "第5行"}));
    QCOMPARE(headerRow->currentText(), QStringLiteral("第3行"));
    QAbstractItemModel* grid = child<QTableView>(&dialog, "StringGrid1")->model();
    QCOMPARE(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("A2·收货人"));
    // Two data rows below the chosen header.
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(dialog.mapping(), (ImportMapping{{"QT5", 1}, {"DW1", 2}, {"DW9", 3}, {"DW8", 4}}));
    QCOMPARE(child<QLabel>(&dialog, "Preview")->text(), QStringLiteral("将导入2条快递单，已选择4个栏目"));

    // The user may choose another header row: the title row's single column.
    headerRow->setCurrentIndex(0);
    // With the title as header, the three non-empty rows below it become data, and its single
    // header text matches no field, so the mapping is empty.
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->headerData(1, Qt::Horizontal).toString(),
             QStringLiteral("A1·某某旗舰店 订单导出 2026-03-04"));
    QCOMPARE(dialog.mapping(), ImportMapping());

    // Back to the third row: the import saves the two orders under their recipients.
    headerRow->setCurrentIndex(1);
    ModalDriver driver;
    driver.confirmTip().confirmTip().confirmTip();
    QTest::mouseClick(child<QPushButton>(&dialog, "DR"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QCOMPARE(waybills(), 2);
    QCOMPARE(main().scalar("SELECT COUNT(*) FROM ExpressList WHERE DW1 IN ('张三','李四')").toInt(), 2);
}

void TestExcelImportDialog::wheelOverABoxScrollsThePanel()
{
    ExcelImportDialog dialog(*m_context);
    // 900 by 400 leaves the panel of boxes taller than its view, so it can scroll, as the maximum
    // check confirms.
    dialog.resize(900, 400);
    dialog.show();
    QVERIFY(dialog.openWorkbook(workbook()));
    auto* box = child<QComboBox>(&dialog, "ZY8");
    box->setCurrentIndex(3);
    auto* panel = dialog.findChild<QScrollArea*>();
    QVERIFY(panel);
    QVERIFY(panel->verticalScrollBar()->maximum() > 0);
    const int scrolled = panel->verticalScrollBar()->value();
    const QPoint at = box->rect().center();
    // One wheel notch downwards (angle delta -120) sent straight to the box.
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    // The box keeps its selection and the panel scrolls down instead.
    QCOMPARE(box->currentIndex(), 3);
    QVERIFY(panel->verticalScrollBar()->value() > scrolled);
}

void TestExcelImportDialog::lostDigitsAreNamedBeforeImporting()
{
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    QVERIFY(dialog.openWorkbook(QFINDTESTDATA("../spreadsheet/fixtures/sheetjs_orders.xls")));
    // Index 7 maps a column whose row-2 value, per the fixture comment, has more than 15 digits.
    child<QComboBox>(&dialog, "QT4")->setCurrentIndex(7); // 平台单号: an 18-digit number in row 2
    ModalDriver driver;
    driver.cancelTip();
    QTest::mouseClick(child<QPushButton>(&dialog, "DR"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    // The warning names row 2, and cancelling it leaves no waybill saved.
    QCOMPARE(driver.tipTexts(), QStringList{QStringLiteral(
                                    "第2行的数字超过15位，表格只保存了前15位，末尾的数字已丢失（显示为0），"
                                    "请在原表格中把这些列设为文本后重新导出。仍要导入吗?")});
    QCOMPARE(waybills(), 0);
}

void TestExcelImportDialog::stopDuringTheImportSavesNothing()
{
    TextRows rows{{"收货人", "快递公司"}};
    for (int r = 1; r <= 500; ++r)
        rows << QStringList{QStringLiteral("收件人%1").arg(r), QStringLiteral("示例模板")};
    ExcelImportDialog dialog(*m_context);
    dialog.show();
    // 500 orders, with a template column, so only two prompts come: the confirmation and the stop
    // message.
    QVERIFY(dialog.openWorkbook(writeWorkbook(m_dir.filePath("many.xlsx"), {{"订单", rows}})));
    auto* stop = child<QPushButton>(&dialog, "TZ");
    QVERIFY(!stop->isEnabled());
    auto* progress = child<QProgressBar>(&dialog, "ProgressBar1");
    // "停止" is pressed once the first rows are in: the window still takes clicks then.
    bool stopWasLive = false;
    // On the first positive progress value the handler disconnects itself, so TZ is clicked once,
    // and records whether TZ was enabled and DR disabled at that moment.
    QMetaObject::Connection pressing = connect(progress, &QProgressBar::valueChanged, this, [&](int value) {
        if (value <= 0)
            return;
        disconnect(pressing);
        stopWasLive = stop->isEnabled() && !child<QPushButton>(&dialog, "DR")->isEnabled();
        QTest::mouseClick(stop, Qt::LeftButton);
    });
    ModalDriver driver;
    driver.confirmTip().confirmTip();
    QTest::mouseClick(child<QPushButton>(&dialog, "DR"), Qt::LeftButton);
    QVERIFY(driver.allAnswered());
    QVERIFY(stopWasLive);
    // The second prompt says the import stopped with none imported; the dialog stays open, TZ is
    // disabled and DR enabled again.
    QCOMPARE(driver.tipTexts().value(1), QStringLiteral("Excel导入已停止，没有导入快递单"));
    QVERIFY(dialog.isVisible());
    QCOMPARE(waybills(), 0);
    QVERIFY(!stop->isEnabled());
    QVERIFY(child<QPushButton>(&dialog, "DR")->isEnabled());
}

QTEST_MAIN(TestExcelImportDialog)
#include "tst_excel_import_dialog.moc"
