/*
 * Tests the context menu on a table's column header, which hides and shows columns and stores
 * their widths in the Bill_Col row of a configuration database. init gives each test a fresh
 * SQLite database and window. Each test builds a four-column grid inside that window and attaches
 * a ColumnHeaderMenu whose AddColumn submenu offers the hidden columns. A hidden column is stored
 * as width 0 in the column named A plus its index, and restoreColumnWidths and storeColumnWidths
 * move widths between a grid and a LayoutRow.
 */
#include "db/schema.h"
#include "shell/layout_store.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/grid_columns.h"
#include "test_databases.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestColumnHeaderMenu : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void hidingStoresZeroAndOffersTheColumn();
    void showingGivesSevenPixelsPerByte();
    void hiddenColumnStaysHiddenAtTheNextOpening();
    void rightClickOnADataRowShowsNoMenu();
    void rightClickOnAHeaderMakesItsColumnCurrent();

private:
    QTableView* makeGrid();
    QList<QAction*> offeredColumns(ColumnHeaderMenu& menu) const;

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_config;
    std::unique_ptr<QWidget> m_window;
};

// Runs before each test, so every test starts with an empty configuration schema.
void TestColumnHeaderMenu::init()
{
    m_scratch = std::make_unique<ScratchDatabase>(Engine::Sqlite);
    m_config = m_scratch->connect();
    createSchema(*m_config, DatabaseRole::Configuration);
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 300);
}

// Destroys the window first, taking its grids and menus with it, then the connection, then the
// scratch database.
void TestColumnHeaderMenu::cleanup()
{
    m_window.reset();
    m_config.reset();
    m_scratch.reset();
}

QTableView* TestColumnHeaderMenu::makeGrid()
{
    // Parented to the window, so cleanup deletes both model and grid.
    auto* model = new QStandardItemModel(3, 4, m_window.get());
    model->setHorizontalHeaderLabels({"行号", "模板名称", "前缀", "备注"});
    auto* grid = new QTableView(m_window.get());
    grid->setModel(model);
    grid->resize(480, 280);
    return grid;
}

// Actions that are not visible are skipped, so the result is what the user would be offered.
QList<QAction*> TestColumnHeaderMenu::offeredColumns(ColumnHeaderMenu& menu) const
{
    QList<QAction*> offered;
    for (QAction* item : menu.menu()->findChild<QMenu*>("AddColumn")->actions())
        if (item->isVisible())
            offered << item;
    return offered;
}

void TestColumnHeaderMenu::hidingStoresZeroAndOffersTheColumn()
{
    QTableView* grid = makeGrid();
    LayoutStore store(*m_config);
    // Creates the Bill_Col row for this bill name so the menu has a row to update.
    store.ensureLayoutRow("单据编号配置");
    auto& menu = *new ColumnHeaderMenu(grid, store, "单据编号配置"); // owned by the grid
    QVERIFY(offeredColumns(menu).isEmpty());

    // hideCurrentColumn acts on the column held in the grid's menuColumn property.
    grid->setProperty("menuColumn", 3);
    menu.hideCurrentColumn();
    QVERIFY(grid->isColumnHidden(3));
    // Column 3 is stored in A3, and its width becomes 0.
    QCOMPARE(m_config->scalar("SELECT A3 FROM Bill_Col WHERE BillName=?", {"单据编号配置"}).toString(),
             QString("0"));
    QCOMPARE(offeredColumns(menu).size(), 1);
    QCOMPARE(offeredColumns(menu).first()->text(), QString("备注"));
}

void TestColumnHeaderMenu::showingGivesSevenPixelsPerByte()
{
    QTableView* grid = makeGrid();
    LayoutStore store(*m_config);
    store.ensureLayoutRow("单据编号配置");
    // Hidden before the menu is built, so the menu offers it from the start.
    grid->setColumnHidden(2, true);
    auto& menu = *new ColumnHeaderMenu(grid, store, "单据编号配置"); // owned by the grid
    QCOMPARE(offeredColumns(menu).first()->text(), QString("前缀"));
    offeredColumns(menu).first()->trigger();
    QVERIFY(!grid->isColumnHidden(2));
    // The header text counts as four bytes: 7 × 4 = 28 pixels.
    QCOMPARE(grid->columnWidth(2), 28);
    // The new width is stored straight away.
    QCOMPARE(m_config->scalar("SELECT A2 FROM Bill_Col WHERE BillName=?", {"单据编号配置"}).toInt(), 28);
    QVERIFY(offeredColumns(menu).isEmpty());
}

void TestColumnHeaderMenu::hiddenColumnStaysHiddenAtTheNextOpening()
{
    LayoutStore store(*m_config);
    store.ensureLayoutRow("单据编号配置");
    {
        QTableView* grid = makeGrid();
        auto& menu = *new ColumnHeaderMenu(grid, store, "单据编号配置"); // owned by the grid
        grid->setProperty("menuColumn", 3);
        menu.hideCurrentColumn();
        // Deleting the grid also deletes the menu it owns.
        delete grid;
    }
    QTableView* reopened = makeGrid();
    // A stored width of 0 hides column 3 on a fresh grid while the others stay visible.
    restoreColumnWidths(reopened, store.read("单据编号配置"));
    QVERIFY(reopened->isColumnHidden(3));
    QVERIFY(!reopened->isColumnHidden(2));
    auto& menu = *new ColumnHeaderMenu(reopened, store, "单据编号配置");
    QCOMPARE(offeredColumns(menu).size(), 1);

    // Stored widths come back on the next opening too.
    LayoutRow row = store.read("单据编号配置");
    reopened->setColumnWidth(1, 150);
    // Storing widths from a grid whose column 3 is hidden keeps that column at 0, as the third
    // grid shows.
    storeColumnWidths(reopened, row);
    store.write(row);
    QTableView* third = makeGrid();
    restoreColumnWidths(third, store.read("单据编号配置"));
    QCOMPARE(third->columnWidth(1), 150);
    QVERIFY(third->isColumnHidden(3));
}

void TestColumnHeaderMenu::rightClickOnADataRowShowsNoMenu()
{
    QTableView* grid = makeGrid();
    LayoutStore store(*m_config);
    auto& menu = *new ColumnHeaderMenu(grid, store, "单据编号配置"); // owned by the grid
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    const QPoint cell = grid->visualRect(grid->model()->index(1, 2)).center();
    // The event goes to the viewport, the area for data cells, not to the header.
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell, grid->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(grid->viewport(), &event);
    QVERIFY(!menu.menu()->isVisible());
    // The click still moves the current cell to the clicked column.
    QCOMPARE(grid->currentIndex().column(), 2);
}

void TestColumnHeaderMenu::rightClickOnAHeaderMakesItsColumnCurrent()
{
    QTableView* grid = makeGrid();
    LayoutStore store(*m_config);
    auto& menu = *new ColumnHeaderMenu(grid, store, "单据编号配置"); // owned by the grid
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QHeaderView* header = grid->horizontalHeader();
    // Five pixels into column 2's section, halfway down the header.
    const QPoint point(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, header->mapToGlobal(point));
    QApplication::sendEvent(header, &event);
    // Polls until the menu is visible rather than checking once.
    QTRY_VERIFY(menu.menu()->isVisible());
    QCOMPARE(menu.currentColumn(), 2);
    QCOMPARE(grid->currentIndex().column(), 2);
    // Closes the menu so it does not stay open after the test.
    menu.menu()->hide();
}

QTEST_MAIN(TestColumnHeaderMenu)
#include "tst_column_header_menu.moc"
