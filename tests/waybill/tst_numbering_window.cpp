#include "administrator_context.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "db/database.h"
#include "db/sql_values.h"
#include "modal_driver.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "waybill/ui/numbering_window.h"

#include <QComboBox>
#include <QTableWidget>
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
    static QTableWidget* grid(QWidget* window) { return window->findChild<QTableWidget*>("StringGrid1"); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppContext> m_context;
};

void TestNumberingWindow::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    const AppHome home(m_dir->filePath("home"));
    home.ensureFolders();
    m_context = administratorContext(home);
    QVERIFY(m_context);
    main().exec("DELETE FROM ReportExp");
    for (const QString& name : {QString("C"), QString("A"), QString("B")})
        main().exec(
            "INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Effect,Suffix,Qty) VALUES(?,?,?,?,?,?,?)",
            {name, name == "A", "P" + name, name == "B" ? "0" : "100", "EMS", "S", name == "C" ? 0 : 2});
}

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
    QTableWidget* g = grid(&window);
    QStringList headers;
    for (int c = 0; c < g->columnCount(); ++c)
        headers << g->horizontalHeaderItem(c)->text();
    QCOMPARE(headers,
             QStringList({"行号", "报表名称", "自动编号", "前缀", "当前编号", "效验", "后缀", "递增值"}));
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->item(0, 1)->text(), QString("A"));
    QCOMPARE(g->item(1, 1)->text(), QString("B"));
    QCOMPARE(g->item(2, 1)->text(), QString("C"));
    QCOMPARE(g->item(0, 2)->checkState(), Qt::Checked);
    QCOMPARE(g->item(1, 2)->checkState(), Qt::Unchecked);
    QCOMPARE(g->item(1, 4)->text(), QString()); // "0" shows empty
    QCOMPARE(g->item(2, 7)->text(), QString()); // increment 0 shows empty
    QCOMPARE(g->item(0, 7)->text(), QString("2"));
    QCOMPARE(g->currentRow(), 0);
    QVERIFY(!(g->item(0, 1)->flags() & Qt::ItemIsEditable));
    // The check rule is chosen from a list.
    g->setCurrentCell(0, 5);
    g->editItem(g->item(0, 5));
    auto* box = g->findChild<QComboBox*>("ChoiceEditor");
    QVERIFY(box);
    QCOMPARE(box->count(), 3);
    QCOMPARE(box->itemText(0), QString());
    QCOMPARE(box->itemText(1), QString("EMS"));
    QCOMPARE(box->itemText(2), QString("顺丰"));
    box->setCurrentIndex(2);
    g->setCurrentCell(1, 1); // leaving the cell commits it
    QCOMPARE(window.editedRows().at(0).checkRule, QString("顺丰"));
    window.reject();
}

void TestNumberingWindow::notANumberIsRefusedAtItsRow()
{
    NumberingWindow window(*m_context, nullptr);
    ModalDriver driver;
    int selected = -1;
    driver.answer("QD", [&](QWidget* w) {
        grid(w)->item(0, 4)->setText("00123");
        grid(w)->item(2, 4)->setText("12A");
        driver.confirmTip().answer("TC", [&](QWidget* open) { selected = grid(open)->currentRow(); });
    });
    window.exec();
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"第3行的【当前编号】只能为数字"});
    QCOMPARE(driver.windows(), QStringList({"Fdjbhpz", "Ftishi", "Fdjbhpz"}));
    QCOMPARE(selected, 2);
    QCOMPARE(main().scalar("SELECT Numbe FROM ReportExp WHERE FullName='A'").toString(), QString("100"));
}

void TestNumberingWindow::savesEveryRowAndLogs()
{
    NumberingWindow window(*m_context, nullptr);
    ModalDriver driver;
    driver.answer("QD", [&](QWidget* w) {
        QTableWidget* g = grid(w);
        g->item(0, 2)->setCheckState(Qt::Unchecked);
        g->item(0, 4)->setText("00123");
        g->item(1, 2)->setCheckState(Qt::Checked);
        g->item(1, 3)->setText("SF");
        g->item(1, 5)->setText("顺丰");
        g->item(1, 7)->setText("5");
        g->item(2, 4)->setText("");
        driver.confirmTip();
    });
    QCOMPARE(window.exec(), int(QDialog::Accepted));
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存成功"});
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
    QCOMPARE(main()
                 .scalar("SELECT COUNT(*) FROM CaZuLog WHERE HeadName='系统管理' AND BillName='单据编号配置'")
                 .toInt(),
             1);
}

void TestNumberingWindow::failedSaveChangesNoTemplate()
{
    NumberingWindow window(*m_context, nullptr);
    ModalDriver driver;
    driver.answer("QD", [&](QWidget* w) {
        grid(w)->item(0, 3)->setText("NEW");
        grid(w)->item(2, 3)->setText("NEW");
        // Another desk deletes the last template meanwhile.
        main().exec("DELETE FROM ReportExp WHERE FullName='C'");
        driver.confirmTip();
    });
    QCOMPARE(window.exec(), int(QDialog::Rejected));
    QVERIFY(driver.allAnswered());
    QCOMPARE(driver.tipTexts(), QStringList{"保存不成功"});
    QCOMPARE(main().scalar("SELECT BeFore FROM ReportExp WHERE FullName='A'").toString(), QString("PA"));
    QCOMPARE(main().scalar("SELECT COUNT(*) FROM CaZuLog").toInt(), 0);
}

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
    const LayoutRow row = LayoutStore(m_context->data()->config()).read("单据编号配置");
    QCOMPARE(row.width(), 700);
    QCOMPARE(row.height(), 400);
    QCOMPARE(row.slotInt(4), 155);
    NumberingWindow again(*m_context, nullptr);
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(grid(&again)->columnWidth(4), 155);
    QCOMPARE(again.size(), QSize(700, 400));
    again.reject();
}

QTEST_MAIN(TestNumberingWindow)
#include "tst_numbering_window.moc"
