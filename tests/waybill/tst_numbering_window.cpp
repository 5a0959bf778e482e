/*
 * Drives the numbering settings window on an administrator context in a fresh temporary home, with
 * three templates C, A, B inserted out of name order. The grid named StringGrid1 is read and
 * edited through the grid cell helpers. Modal runs are steered by a ModalDriver whose answers are
 * keyed by names such as QD and TC, and whose recorded tip texts and window names are checked
 * afterwards. The save cases then read ReportExp and CaZuLog straight from the main database to
 * see what reached it, and the last case checks that the size and a column width are kept in the
 * layout store between openings.
 */
#include "administrator_context.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "db/database.h"
#include "db/sql_values.h"
#include "grid_cells.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "waybill/ui/numbering_window.h"

#include <QComboBox>
#include <QTableView>
#include <QtTest>
#include <memory>

using namespace parvel;
using namespace parvel::test;

class TestNumberingWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsByNameWithZeroShownEmpty();
    void notANumberIsRefusedAtItsRow();
    void savesEveryRowAndLogs();
    void failedSaveChangesNoTemplate();
    void layoutIsStoredAtClose();

private:
    const Database& main() const { return m_context->data()->main(); }
    static QTableView* grid(QWidget* window) { return window->findChild<QTableView*>("StringGrid1"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppContext> m_context;
};

// Each test gets its own folder and context, and the seeded templates are replaced by three known
// ones.
void TestNumberingWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const AppHome home(m_dir->filePath("home"));
    home.ensureFolders();
    m_context = administratorContext(home);
    QVERIFY(m_context);
    main().exec("DELETE FROM ReportExp");
    // C, A, B go in in this order, so the grid's A, B, C order must come from sorting. Only A is
    // auto-numbered, B's current number is "0" and C's increment is 0; the two zeros test how zero
    // is shown.
    for (const QString& name : {QString("C"), QString("A"), QString("B")})
        main().exec(
            "INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Effect,Suffix,Qty) VALUES(?,?,?,?,?,?,?)",
            {name, name == "A", "P" + name, name == "B" ? "0" : "100", "EMS", "S", name == "C" ? 0 : 2});
}

// The context is released before the folder, while the files it opened there still exist.
void TestNumberingWindow::cleanup()
{
    m_context.reset();
    m_dir.reset();
}

void TestNumberingWindow::rowsByNameWithZeroShownEmpty()
{
    NumberingWindow window(*m_context, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.objectName(), QString("Fdjbhpz"));
    QTableView* g = grid(&window);
    QStringList headers;
    for (int c = 0; c < g->model()->columnCount(); ++c)
        headers << headerText(g, c);
    QCOMPARE(headers,
             QStringList({"行号", "报表名称", "自动编号", "前缀", "当前编号", "效验", "后缀", "递增值"}));
    // Rows follow the names, not the C, A, B insertion order.
    QCOMPARE(rowCount(g), 3);
    QCOMPARE(cellText(g, 0, 1), QString("A"));
    QCOMPARE(cellText(g, 1, 1), QString("B"));
    QCOMPARE(cellText(g, 2, 1), QString("C"));
    QCOMPARE(cellCheck(g, 0, 2), Qt::Checked);
    QCOMPARE(cellCheck(g, 1, 2), Qt::Unchecked);
    QCOMPARE(cellText(g, 1, 4), QString()); // "0" shows empty
    QCOMPARE(cellText(g, 2, 7), QString()); // increment 0 shows empty
    QCOMPARE(cellText(g, 0, 7), QString("2"));
    // The first row is current when the window opens.
    QCOMPARE(g->currentIndex().row(), 0);
    // The name column is read-only: setCellText reports failure and the text stays.
    QVERIFY(!(cellFlags(g, 0, 1) & Qt::ItemIsEditable));
    QVERIFY(!setCellText(g, 0, 1, "X"));
    QCOMPARE(cellText(g, 0, 1), QString("A"));
    // The check rule is chosen from a list.
    setCurrentCell(g, 0, 5);
    // Editing the check rule cell opens a combo box whose three items are the same choices the
    // settings offer.
    g->edit(cellIndex(g, 0, 5));
    auto* box = g->findChild<QComboBox*>("ChoiceEditor");
    QVERIFY(box);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QString());
    QCOMPARE(box->itemText(1), QString("EMS"));
    QCOMPARE(box->itemText(2), QString("顺丰"));
    box->setCurrentIndex(2);
    setCurrentCell(g, 1, 1); // leaving the cell commits it
    // editedRows holds the committed edit without any save; reject then closes the window without
    // writing.
    QCOMPARE(window.editedRows().at(0).checkRule, QString("顺丰"));
    window.reject();
}

void TestNumberingWindow::notANumberIsRefusedAtItsRow()
{
    NumberingWindow window(*m_context, nullptr);
    ModalDriver driver;
    int selected = -1;
    // The first answer edits the grid: row 0 gets a valid "00123" and row 2 an invalid "12A".
    // After the tip is confirmed the grid window is met again, and its current row is recorded
    // before the TC answer.
    driver.answer("QD", [&](QWidget* w) {
        QVERIFY(setCellText(grid(w), 0, 4, "00123"));
        QVERIFY(setCellText(grid(w), 2, 4, "12A"));
        driver.confirmTip().answer("TC", [&](QWidget* open) { selected = grid(open)->currentIndex().row(); });
    });
    window.exec();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"第3行的【当前编号】只能为数字"});
    // Grid window, tip window, then the grid window again: the refusal keeps the numbering window
    // open.
    QCOMPARE(driver.windows(), QStringList({"Fdjbhpz", "Ftishi", "Fdjbhpz"}));
    // The refused row, index 2, is made current.
    QCOMPARE(selected, 2);
    // Row 0 was valid, yet nothing is saved while another row is refused.
    QCOMPARE(main().scalar("SELECT Numbe FROM ReportExp WHERE FullName='A'").toString(), QString("100"));
}

void TestNumberingWindow::savesEveryRowAndLogs()
{
    NumberingWindow window(*m_context, nullptr);
    ModalDriver driver;
    // Row 0 (A) loses its auto flag and gets a padded number; row 1 (B) is switched on with
    // prefix, check rule and increment; row 2 (C) has its current number cleared.
    driver.answer("QD", [&](QWidget* w) {
        QTableView* g = grid(w);
        QVERIFY(setCellCheck(g, 0, 2, Qt::Unchecked));
        QVERIFY(setCellText(g, 0, 4, "00123"));
        QVERIFY(setCellCheck(g, 1, 2, Qt::Checked));
        QVERIFY(setCellText(g, 1, 3, "SF"));
        QVERIFY(setCellText(g, 1, 5, "顺丰"));
        QVERIFY(setCellText(g, 1, 7, "5"));
        QVERIFY(setCellText(g, 2, 4, ""));
        driver.confirmTip();
    });
    // A successful save ends the dialog as accepted.
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存成功"});
    // Each row is joined as name|auto|prefix|current|check|suffix|increment. C's increment 0 was
    // shown empty and goes back as 0, while a cleared current number is stored empty.
    QSqlQuery q = main().query(
        "SELECT FullName,AutoNo,BeFore,Numbe,Effect,Suffix,Qty FROM ReportExp ORDER BY FullName");
    QStringList rows;
    while (q.next())
        rows << QStringList{q.value(0).toString(), readBool(q.value(1)) ? "1" : "0",
                            q.value(2).toString(), q.value(3).toString(),
                            q.value(4).toString(), q.value(5).toString(),
                            q.value(6).toString()}
                    .join('|');
    // A current number "0" was shown empty and is saved as the empty text it shows.
    QCOMPARE(rows, QStringList({"A|0|PA|00123|EMS|S|2", "B|1|SF||顺丰|S|5", "C|0|PC||EMS|S|0"}));
    // One log row covers the whole save, under the same bill name the layout is stored by.
    QCOMPARE(main()
                 .scalar("SELECT COUNT(*) FROM CaZuLog WHERE HeadName='系统管理' AND BillName='单据编号配置'")
                 .toInt(),
             1);
}

void TestNumberingWindow::failedSaveChangesNoTemplate()
{
    NumberingWindow window(*m_context, nullptr);
    ModalDriver driver;
    // A and C get a new prefix, then C is deleted from the database before the save runs, so the
    // write for C cannot land.
    driver.answer("QD", [&](QWidget* w) {
        QVERIFY(setCellText(grid(w), 0, 3, "NEW"));
        QVERIFY(setCellText(grid(w), 2, 3, "NEW"));
        // Another desk deletes the last template meanwhile.
        main().exec("DELETE FROM ReportExp WHERE FullName='C'");
        driver.confirmTip();
    });
    // A failed save ends the dialog as rejected once its tip is confirmed.
    QCOMPARE(window.exec(), int(QDialog::Rejected));
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存不成功"});
    // A's new prefix was not kept either, and no log row was written.
    QCOMPARE(main().scalar("SELECT BeFore FROM ReportExp WHERE FullName='A'").toString(), QString("PA"));
    QCOMPARE(main().scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
}

// The first window is scoped so it is closed and destroyed before the layout row is read.
void TestNumberingWindow::layoutIsStoredAtClose()
{
    {
        NumberingWindow window(*m_context, nullptr);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.resize(700, 400);
        grid(&window)->setColumnWidth(4, 155);
        window.reject();
    }
    // The layout is stored under the bill name, with the size and column 4's width in slot 4.
    const LayoutRow row = LayoutStore(m_context->data()->config()).read("单据编号配置");
    QCOMPARE(row.width(), 700);
    QCOMPARE(row.height(), 400);
    QCOMPARE(row.slotInt(4), 155);
    // A second window opens with the stored size and column width.
    NumberingWindow again(*m_context, nullptr);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(grid(&again)->columnWidth(4), 155);
    QCOMPARE(again.size(), QSize(700, 400));
    again.reject();
}

QTEST_MAIN(TestNumberingWindow)
#include "tst_numbering_window.moc"
