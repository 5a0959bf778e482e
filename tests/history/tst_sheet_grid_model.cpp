/*
 * Exercises SheetGridModel, the grid behind the import view. It is given either a whole sheet
 * through setSheet or ready rows through setRows, and the header row chosen by setHeaderRow
 * decides which rows count as data. The first test writes a large xlsx workbook and reads cells
 * far apart, so that reads span several pages of kPageRows rows. The second checks waybillCount
 * for several mappings and rowsWithLostDigits before and after the header moves.
 */
#include "history/ui/sheet_grid_model.h"
#include "test_workbooks.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// The import grid over a workbook: rows noted once, texts a page at a time.
class TestSheetGridModel : public QObject
{
    Q_OBJECT

private slots:
    void pagesAreReadAgainAsTheViewScrolls();
    void countsAndLostDigitsFollowTheHeader();

private:
    // One temporary directory for the whole test object; it holds the workbook the first test
    // writes.
    QTemporaryDir m_dir;
};

namespace {

// A header, then `rows` orders; every 7th row is empty, and the mobile column only every other row.
QString orders(const QString& path, int rows)
{
    // The first row holds the headers, and the order rows after it are numbered from 1 so that
    // each row's texts carry its own row number.
    TextRows texts{{"订单编号", "收货人", "手机"}};
    for (int r = 1; r <= rows; ++r)
        texts << (r % 7 == 0 ? QStringList{}
                             : QStringList{QStringLiteral("A-%1").arg(r), QStringLiteral("收件人%1").arg(r),
                                           r % 2 ? QStringLiteral("1390000%1").arg(r) : QString()});
    // Writes a single sheet and returns the path that Spreadsheet::open then reads.
    return writeWorkbook(path, {{"订单", texts}});
}

} // namespace

void TestSheetGridModel::pagesAreReadAgainAsTheViewScrolls()
{
    // Five pages of rows make the reads below cross several page boundaries.
    const int rows = 5 * SheetGridModel::kPageRows;
    const auto book = Spreadsheet::open(orders(m_dir.filePath("orders.xlsx"), rows));
    SheetGridModel model;
    model.setSheet(book.get(), 0);
    // Every 7th row is written empty and is not counted, so the data rows are rows - rows / 7. The
    // sheet count adds the header row to that.
    const int filled = rows - rows / 7;
    QCOMPARE(model.sheetRowCount(), filled + 1);
    QCOMPARE(model.rowCount(), filled);
    // Three sheet columns give four grid columns, because grid column 2 shows sheet column 1, as
    // the cell comparison below confirms.
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("A2·收货人"));
    // Far down, back up and down again: each cell as the sheet has it.
    for (const int at : {filled - 1, 10, 3 * SheetGridModel::kPageRows + 17, filled - 1}) {
        // model.row counts the header as row 0, so grid row at is model.row(at + 1). row.number()
        // is the sheet's own row number, and it still matches the A- text written for it despite
        // the skipped empty rows.
        const SheetRow row = model.row(at + 1);
        QCOMPARE(model.index(at, 2).data().toString(), row.value(1));
        const int sheetRow = row.number();
        QCOMPARE(row.value(0), QStringLiteral("A-%1").arg(sheetRow));
    }
    int handed = 0;
    // forEachDataRow must hand over every data row and no empty row, each with its sheet number
    // intact.
    model.forEachDataRow([&](const SheetRow& row) {
        ++handed;
        QCOMPARE(row.value(1), QStringLiteral("收件人%1").arg(row.number()));
    });
    QCOMPARE(handed, filled);
}

void TestSheetGridModel::countsAndLostDigitsFollowTheHeader()
{
    // Row 0 is a title and row 1 is the header, so after setHeaderRow(1) the three rows after the
    // header and the row appended below are the data.
    SheetRows rows =
        sheetRows({{"订单导出"}, {"订单编号", "收货人", "手机"}, {"1", "张三"}, {"2", "", "138"}, {"3"}});
    // Marks the third cell of the row at index 3 with the true flag; rowsWithLostDigits reports
    // this row as 4 below.
    rows[3].setCell(2, QStringLiteral("123456789012346000"), true);
    // Adds a row whose only cell lies at index 70, which the 1-based column 71 in a mapping
    // reaches.
    rows << SheetRow(9);
    rows.last().setCell(70, QStringLiteral("远"));
    SheetGridModel model;
    model.setRows(rows);
    model.setHeaderRow(1);
    // The counts follow which mapped columns hold text. Column 2 is filled once and column 3 once
    // more, which gives 1 and then 2. Column 1 is filled in all three short rows, and column 71
    // only in the far row.
    QCOMPARE(model.waybillCount({{"DW1", 2}}), 1);
    QCOMPARE(model.waybillCount({{"DW1", 2}, {"DW9", 3}}), 2);
    QCOMPARE(model.waybillCount({{"QT5", 1}}), 3);
    QCOMPARE(model.waybillCount({{"QT1", 71}}), 1);
    // Only mapped columns are checked, so mapping only the recipient column reports no row.
    QCOMPARE(model.rowsWithLostDigits({{"DW9", 3}}, 20), QList<int>{4});
    QCOMPARE(model.rowsWithLostDigits({{"DW1", 2}}, 20), QList<int>());
    // With the header at 3, the marked row becomes the header and is no longer checked, leaving
    // two data rows.
    model.setHeaderRow(3);
    QCOMPARE(model.rowsWithLostDigits({{"DW9", 3}}, 20), QList<int>());
    QCOMPARE(model.rowCount(), 2);
}

QTEST_MAIN(TestSheetGridModel)
#include "tst_sheet_grid_model.moc"
