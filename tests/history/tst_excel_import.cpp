/*
 * Drives ExcelImport, per engine where a _data slot adds engine rows, against a Main schema that
 * already holds one waybill at PaLi 5. Sheets are built from TextRows through sheetRows, with the
 * first row as the header. The mapping pairs an ExpressList column with a 1-based sheet column. An
 * import writes consecutive FLCode and PaLi values after the existing waybill, reports progress
 * and adds one CaZuLog row. On a bad date, a failing statement or a cancel, the tables are left
 * exactly as they were before the import.
 */
#include "db/database.h"
#include "db/schema.h"
#include "db/sql_values.h"
#include "engine_rows.h"
#include "history/excel_import.h"
#include "test_databases.h"
#include "test_workbooks.h"

#include <QSqlQuery>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestExcelImport : public QObject
{
    Q_OBJECT

private slots:
    void rowsBecomeConsecutiveWaybills_data() { addEngineRows(); }
    void rowsBecomeConsecutiveWaybills();
    void onlyTheRecipientMapped_data() { addEngineRows(); }
    void onlyTheRecipientMapped();
    void quotesAndLongRowsImport_data() { addEngineRows(); }
    void quotesAndLongRowsImport();
    void headerOnlyImportsNothingAndLogs_data() { addEngineRows(); }
    void headerOnlyImportsNothingAndLogs();
    void badDateRollsEverythingBack_data() { addEngineRows(); }
    void badDateRollsEverythingBack();
    void failingStatementRollsEverythingBack_data() { addEngineRows(); }
    void failingStatementRollsEverythingBack();
    void logValuesArePaddedOrCut();
    void rowsWithoutMappedTextAreLeftOut_data() { addEngineRows(); }
    void rowsWithoutMappedTextAreLeftOut();
    void templateNameFillsAnUnmappedTemplate();
    void rowsWithLostDigitsAreNamed();
    void stoppedImportSavesNothing_data() { addEngineRows(); }
    void stoppedImportSavesNothing();
    void streamedRowsImportABatchAtATime();
};

namespace {

// Starts every test with one waybill at FLCode and PaLi 5, so imported rows begin at 6.
std::unique_ptr<Database> historyDatabase(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName,DW1) VALUES(?,?,?,?)", {5, 5, "EMS", "老客户"});
    return db;
}

int count(const Database& db, const QString& sql)
{
    return db.scalar(sql).toInt();
}

// Reads one column of the waybill at a given PaLi; the column name is spliced into the SQL.
QString text(const Database& db, const QString& column, int paLi)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM ExpressList WHERE PaLi=?").arg(column), {paLi})
        .toString();
}

// A header and three orders. The third order has no phone, courier or date, to test empty cells.
const TextRows kOrders{{"收货人", "手机", "地址", "快递", "下单日期", "订单编号"},
                       {"张三", "13800138000", "深圳市南山区科技园", "顺丰速运", "2026-03-04", "00123"},
                       {"李四", "13912345678", "广州市天河区", "EMS国内", "2026/3/5 10:20:00", "A-2"},
                       {"王五", "", "北京市朝阳区", "", "", "A-3"}};

// Columns are 1-based: DW1 takes column 1, 收货人, and XT2 takes column 5, 下单日期.
const ImportMapping kOrderMapping{{"DW1", 1}, {"DW9", 2}, {"DW8", 3}, {"XT1", 4}, {"XT2", 5}, {"QT5", 6}};

} // namespace

void TestExcelImport::rowsBecomeConsecutiveWaybills()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    QList<int> progress;
    const int saved =
        ExcelImport(*db, "00001")
            .run(sheetRows(kOrders), kOrderMapping, "订单.xlsx", "订单$", [&](int done, int total) {
                // The total counts the three data rows, not the header.
                QCOMPARE(total, 3);
                progress << done;
            });
    QCOMPARE(saved, 3);
    QCOMPARE(progress.last(), 3);
    QSqlQuery q = db->query("SELECT FLCode,PaLi,DW1,DW9,DW8,ReportName,AddDate,QT5 FROM ExpressList "
                            "WHERE PaLi>5 ORDER BY PaLi");
    QVERIFY(q.next());
    // The first imported row gets FLCode and PaLi 6, one past the existing waybill.
    QCOMPARE(q.value(0).toInt(), 6);
    QCOMPARE(q.value(1).toInt(), 6);
    QCOMPARE(q.value(2).toString(), QStringLiteral("张三"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("13800138000"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("深圳市南山区科技园"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("顺丰速运"));
    QCOMPARE(readDate(q.value(6)), QDate(2026, 3, 4));
    QCOMPARE(q.value(7).toString(), QStringLiteral("00123"));
    QVERIFY(q.next());
    QCOMPARE(q.value(1).toInt(), 7);
    // "2026/3/5 10:20:00" is stored as the day 2026-03-05.
    QCOMPARE(readDate(q.value(6)), QDate(2026, 3, 5));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), 8);
    QCOMPARE(q.value(1).toInt(), 8);
    QCOMPARE(q.value(2).toString(), QStringLiteral("王五"));
    // An empty date cell leaves AddDate NULL.
    QVERIFY(q.value(6).isNull());
    QVERIFY(!q.next());

    QSqlQuery log = db->query("SELECT CZFLCode,HeadName,BillName,Val1,Val2,Val3,Val4 FROM CaZuLog");
    QVERIFY(log.next());
    QCOMPARE(log.value(0).toString(), QStringLiteral("00001"));
    QCOMPARE(log.value(1).toString(), QStringLiteral("基本"));
    QCOMPARE(log.value(2).toString(), QStringLiteral("Excel导入"));
    QCOMPARE(log.value(3).toString(), QStringLiteral("文件名:"));
    // The file and sheet values are padded (see logValuesArePaddedOrCut), hence the trimmed
    // comparisons.
    QCOMPARE(log.value(4).toString().trimmed(), QStringLiteral("订单.xlsx"));
    QCOMPARE(log.value(5).toString(), QStringLiteral("工作表:"));
    QCOMPARE(log.value(6).toString().trimmed(), QStringLiteral("订单$"));
    QVERIFY(!log.next());
}

// With only DW1 mapped, the other text columns are stored as empty strings rather than NULL, while
// AddDate stays NULL.
void TestExcelImport::onlyTheRecipientMapped()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    QCOMPARE(ExcelImport(*db, "00001").run(sheetRows(kOrders), {{"DW1", 1}}, "订单.xlsx", "订单$"), 3);
    QCOMPARE(text(*db, "DW1", 7), QStringLiteral("李四"));
    QSqlQuery q = db->query("SELECT ReportName,ZY1,DW9,DW8,QT5,AddDate FROM ExpressList WHERE PaLi=?", {7});
    QVERIFY(q.next());
    for (int i = 0; i < 5; ++i) {
        QVERIFY2(!q.value(i).isNull(), qPrintable(QString::number(i)));
        QCOMPARE(q.value(i).toString(), QString());
    }
    QVERIFY(q.value(5).isNull());
}

void TestExcelImport::quotesAndLongRowsImport()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    // Every box mapped and enough rows for several statements and an odd last one; the first
    // row has quotes.
    ImportMapping all;
    QStringList header;
    for (const ImportField& field : importFields()) {
        header << field.label;
        // header.size() is taken after the label is appended, so each box maps to its own 1-based
        // column.
        all.insert(field.box, int(header.size()));
    }
    TextRows rows{header};
    for (int r = 1; r <= 121; ++r) {
        QStringList row;
        for (const ImportField& field : importFields())
            row << (field.box == "XT2" ? QStringLiteral("2026-01-02") : field.box + QString::number(r));
        rows << row;
    }
    // Quotes and SQL text in a cell must be stored and read back exactly.
    rows[1][2] = QStringLiteral("O'Neil \"Jr\" '; DROP TABLE ExpressList; --");
    QCOMPARE(ExcelImport(*db, "00001").run(sheetRows(rows), all, "a.xls", "Sheet1$"), 121);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 122);
    QCOMPARE(text(*db, "DW1", 6), rows[1][2]);
    // Sheet row r lands at PaLi 5 + r: PaLi 125 is r = 120, giving "QT20120"; PaLi 126 is r = 121;
    // PaLi 100 is r = 95.
    QCOMPARE(text(*db, "QT20", 125), QStringLiteral("QT20120"));
    QCOMPARE(text(*db, "ZDY3", 126), QStringLiteral("ZDY3121"));
    QCOMPARE(text(*db, "ZY15", 100), QStringLiteral("ZY1595"));
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList WHERE FLCode=PaLi"), 122);
}

// A header-only sheet and an empty row list each save nothing, yet each writes its log row, which
// makes two in total.
void TestExcelImport::headerOnlyImportsNothingAndLogs()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    QCOMPARE(ExcelImport(*db, "00001").run(sheetRows({kOrders.first()}), kOrderMapping, "空.xlsx", "Sheet1$"),
             0);
    QCOMPARE(ExcelImport(*db, "00001").run({}, kOrderMapping, "空.xlsx", "Sheet1$"), 0);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 2);
}

void TestExcelImport::badDateRollsEverythingBack()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    TextRows rows = kOrders;
    // Sets the date of the third order; the message counts the header as row 1, so this is 第4行.
    rows[3][4] = QStringLiteral("下周一");
    try {
        ExcelImport(*db, "00001").run(sheetRows(rows), kOrderMapping, "订单.xlsx", "订单$");
        QFAIL("a row with no date was imported");
    } catch (const ImportValueError& error) {
        QCOMPARE(error.message(), QStringLiteral("第4行的开单时间“下周一”不是日期"));
    }
    // Neither the earlier rows nor the log row remain after the error.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 0);
}

void TestExcelImport::failingStatementRollsEverythingBack()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    // The log table is gone: the rows are inserted, then the log row fails.
    db->exec("DROP TABLE CaZuLog");
    QVERIFY_THROWS_EXCEPTION(
        SqlError, ExcelImport(*db, "00001").run(sheetRows(kOrders), kOrderMapping, "订单.xlsx", "订单$"));
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 1);
}

void TestExcelImport::logValuesArePaddedOrCut()
{
    // Gives four values. The file name is padded to 40 characters with spaces, and the
    // 50-character sheet name is cut to 40.
    const QStringList values = ExcelImport::logValues("订单.xlsx", QString(50, QLatin1Char('x')));
    QCOMPARE(values.size(), 4);
    QCOMPARE(values.at(1), QStringLiteral("订单.xlsx").leftJustified(40, QLatin1Char(' ')));
    QCOMPARE(values.at(3), QString(40, QLatin1Char('x')));
}

void TestExcelImport::rowsWithoutMappedTextAreLeftOut()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    // An empty row, a row with text only in a column nobody imports, and a stray cell far below.
    SheetRows rows =
        sheetRows({kOrders.at(0), kOrders.at(1), {}, {"", "", "", "", "", "", "备注"}, kOrders.at(2)});
    // A row far down the sheet with text only in column index 20, which no mapping uses, so it
    // adds no waybill.
    SheetRow stray(1048575);
    stray.setCell(20, QStringLiteral("x"));
    rows << stray;
    QCOMPARE(ExcelImport::waybillCount(rows, kOrderMapping), 2);
    // With no mapping, no row has mapped text, so none counts.
    QCOMPARE(ExcelImport::waybillCount(rows, {}), 0);
    QCOMPARE(ExcelImport(*db, "00001").run(rows, kOrderMapping, "订单.xlsx", "订单$"), 2);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 3);
    QCOMPARE(text(*db, "DW1", 6), QStringLiteral("张三"));
    QCOMPARE(text(*db, "DW1", 7), QStringLiteral("李四"));

    // A bad date names the row of the sheet, empty rows counted.
    rows[3].setCell(4, QStringLiteral("下周一"));
    try {
        ExcelImport(*db, "00001").run(rows, kOrderMapping, "订单.xlsx", "订单$");
        QFAIL("a row with no date was imported");
    } catch (const ImportValueError& error) {
        QCOMPARE(error.message(), QStringLiteral("第5行的开单时间“下周一”不是日期"));
    }
}

// With no ReportName column mapped, all three rows take the template name "EMS". Together with the
// existing waybill that makes 4.
void TestExcelImport::templateNameFillsAnUnmappedTemplate()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch);
    ExcelImport import(*db, "00001");
    import.setTemplateName(QStringLiteral("EMS"));
    QCOMPARE(import.run(sheetRows(kOrders), {{"DW1", 1}}, "订单.xlsx", "订单$"), 3);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList WHERE ReportName='EMS'"), 4);
    // A mapped column still decides.
    QCOMPARE(import.run(sheetRows(kOrders), {{"DW1", 1}, {"XT1", 4}}, "订单.xlsx", "订单$"), 3);
    // The second run writes PaLi 9 to 11, after 6 to 8 from the first run; PaLi 9 is the first
    // order, whose column 4 reads 顺丰速运.
    QCOMPARE(text(*db, "ReportName", 9), QStringLiteral("顺丰速运"));
}

void TestExcelImport::rowsWithLostDigitsAreNamed()
{
    SheetRows rows = sheetRows(kOrders);
    rows[1].setCell(5, QStringLiteral("123456789012346000"), true);
    rows[3].setCell(1, QStringLiteral("1234567890123460"), true);
    // Only cells set with the flag true in mapped columns count: column index 5 (QT5) in sheet row
    // 2 and index 1 (DW9) in row 4. With only DW1 mapped, neither column is imported.
    QCOMPARE(ExcelImport::rowsWithLostDigits(rows, kOrderMapping), (QList<int>{2, 4}));
    QCOMPARE(ExcelImport::rowsWithLostDigits(rows, {{"DW1", 1}}), QList<int>());
    QCOMPARE(ExcelImport::lostDigitsWarning({2, 4}),
             QStringLiteral("第2、4行的数字超过15位，表格只保存了前15位，末尾的数字已丢失（显示为0），"
                            "请在原表格中把这些列设为文本后重新导出"));
    QList<int> many;
    for (int row = 2; row <= 30; ++row)
        many << row;
    QVERIFY(ExcelImport::lostDigitsWarning(many).startsWith(QStringLiteral("第2、3、")));
    // Of rows 2 to 30, only the first twenty, 2 through 21, are listed before 等.
    QVERIFY(ExcelImport::lostDigitsWarning(many).contains(QStringLiteral("21行等的数字")));
}

void TestExcelImport::stoppedImportSavesNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = historyDatabase(scratch);
    TextRows texts{{"收货人"}};
    for (int r = 1; r <= 300; ++r)
        texts << QStringList{QStringLiteral("收件人%1").arg(r)};
    QList<int> progress;
    try {
        ExcelImport(*db, "00001")
            .run(sheetRows(texts), {{"DW1", 1}}, "多.xlsx", "订单$", [&](int done, int total) {
                progress << done;
                // Cancelling by throwing from the second progress call, while rows remain, must
                // leave no waybill and no log row.
                QCOMPARE(total, 300);
                if (progress.size() == 2)
                    throw ImportCancelled();
            });
        QFAIL("the stop was not heard");
    } catch (const ImportCancelled&) {
    }
    QCOMPARE(progress.size(), 2);
    QVERIFY(progress.at(1) < 300);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 0);
}

void TestExcelImport::streamedRowsImportABatchAtATime()
{
    ScratchDatabase scratch{Engine::Sqlite};
    auto db = historyDatabase(scratch);
    // The rows come one at a time and are gone after the sink: a batch is all the import holds.
    int handed = 0;
    int mostHeld = 0;
    int held = 0;
    // Each row is handed to the sink one at a time; held counts the rows handed since the last
    // progress call.
    const ExcelImport::RowSource produce = [&](const ExcelImport::RowSink& sink) {
        for (int r = 1; r <= 250; ++r) {
            SheetRow row(r);
            row.setCell(0, r == 100 ? QString() : QStringLiteral("收件人%1").arg(r));
            row.setCell(3, QStringLiteral("备注"));
            ++handed;
            ++held;
            mostHeld = qMax(mostHeld, held);
            sink(row);
        }
    };
    QList<int> progress;
    const int saved = ExcelImport(*db, "00001")
                          .runRows(produce, 0, {{"DW1", 1}}, "流.xlsx", "订单$", [&](int done, int total) {
                              progress << done;
                              QCOMPARE(total, 0);
                              held = 0;
                          });
    QCOMPARE(handed, 250);
    // Row 100 has an empty DW1 cell and text only in unmapped column index 3, so it is skipped and
    // 249 of the 250 rows are saved.
    QCOMPARE(saved, 249);
    QCOMPARE(progress.last(), 249);
    QVERIFY(progress.size() > 2);
    QVERIFY(mostHeld < 250);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList WHERE DW1 LIKE '收件人%'"), 249);
    // Rows 1 to 99 take PaLi 6 to 104; after the skipped row 100, row 101 takes PaLi 105.
    QCOMPARE(text(*db, "DW1", 6 + 99), QStringLiteral("收件人101"));
}

QTEST_GUILESS_MAIN(TestExcelImport)
#include "tst_excel_import.moc"
