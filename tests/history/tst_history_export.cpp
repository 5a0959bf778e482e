/*
 * Tests HistoryExport, which writes a listing's rows to an .xlsx file with the given columns and
 * widths, reports progress, and reads the result back with readXlsxSheet. One test writes two
 * waybills per engine and checks headers, text cells, widths and that only the workbook is left;
 * the other writes into a missing folder and checks that the error names the path and no file
 * remains.
 */
#include "engine_rows.h"
#include "history/history_columns.h"
#include "history/history_export.h"
#include "history_fixture.h"
#include "xlsx_sheet.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestHistoryExport : public QObject
{
    Q_OBJECT

private slots:
    void writesShownColumnsAsText_data() { addEngineRows(); }
    void writesShownColumnsAsText();
    void failureLeavesNoFile();
};

namespace {

QList<HistoryExport::Column> shownColumns()
{
    // Column 3 (开单时间) and 5 (已签收) are hidden in the grid.
    QList<HistoryExport::Column> columns;
    // Column 44 gets width 140 and the others 70; columns 3 and 5 are left out.
    for (int c : {0, 1, 2, 4, 44, 33, 71, 72, 73})
        columns << HistoryExport::Column{c, c == 44 ? 140 : 70};
    return columns;
}

} // namespace

void TestHistoryExport::writesShownColumnsAsText()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName,AddDate,QT4,DW10,ZDY10,GX1,GX2) "
             "VALUES(?,?,?,?,?,?,?,?,?)",
             {3, 3, "EMS", "2016-05-05", "0012345678901234567", "01012345678", "自定义文字", true, false});
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName,AddDate,QT4) VALUES(?,?,?,?,?)",
             {8, 8, "顺丰", "2016-05-06", "000"});
    const HistoryListing listing(*db, {});
    const HistoryExport exporter(listing, shownColumns());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("历史快递单_导出到Excel.xlsx"));
    QList<int> progress;
    QString error;
    QVERIFY2(exporter.write(
                 path, [&progress](int done, int total) { progress << done << total; }, &error),
             qPrintable(error));
    // The last progress report is 2 done of 2.
    QCOMPARE(progress.mid(progress.size() - 2), (QList<int>{2, 2}));
    // Only the workbook is left in the folder: the temporary name is gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

    const XlsxSheet sheet = readXlsxSheet(path);
    QVERIFY(sheet.ok);
    // Every cell is stored as text, so numbers with leading zeros stay as written.
    QVERIFY2(sheet.nonTextCells.isEmpty(), qPrintable(sheet.nonTextCells.join(',')));
    QCOMPARE(sheet.rows.value(0), (QStringList{"行号", "流水号", "报表名称", "签收时间", "快递单号",
                                               "收件人电话", "自定义10", "勾选01", "勾选02"}));
    QCOMPARE(sheet.rows.value(1),
             (QStringList{"1", "3", "EMS", "", "0012345678901234567", "01012345678", "自定义文字", "√"}));
    QCOMPARE(sheet.rows.value(2), (QStringList{"2", "8", "顺丰", "", "000"}));
    QCOMPARE(sheet.rows.size(), 3);
    // Widths follow the grid: the waybill number twice as wide as its neighbours.
    QVERIFY(sheet.columnWidths.value(4) > 1.8 * sheet.columnWidths.value(3));
}

void TestHistoryExport::failureLeavesNoFile()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch);
    addWaybill(*db, {1, "张三"});
    const HistoryListing listing(*db, {});
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the write fails; the error must contain the path and
    // the folder must stay empty.
    const QString path = dir.filePath(QStringLiteral("missing/out.xlsx"));
    QString error;
    QVERIFY(!HistoryExport(listing, shownColumns()).write(path, {}, &error));
    QVERIFY(error.contains(path));
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

QTEST_GUILESS_MAIN(TestHistoryExport)
#include "tst_history_export.moc"
