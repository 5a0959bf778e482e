/*
 * Runs the batch program as a child process against one scratch home folder and checks what its
 * sheet and import commands return, print and store. Every test goes through runBatch with an
 * argument list that starts with --home and the home path, then checks the exit code, the standard
 * output bytes and the standard error text. Sheet tests compare the output byte for byte with
 * fixture CSV text or with workbooks written during the test. Import tests count ExpressList rows
 * through BatchHome::scalar before and after each run. All tests share the BatchHome made in
 * initTestCase, so import checks compare against a count taken first.
 */
#include "batch_home.h"
#include "test_files.h"
#include "test_workbooks.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Result of one batch run. A run that times out or does not exit normally keeps status -1 and
// empty texts, so comparing status with 0, 2 or 3 then fails.
struct Run
{
    int status = -1;
    QByteArray output;
    QString errors;
};

// Sets QT_QPA_PLATFORM to offscreen so the child needs no display, and waits up to 120000 ms,
// which is two minutes.
Run runBatch(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PARVEL_BATCH), arguments);
    // Standard output stays raw bytes so CRLF endings and UTF-8 can be compared exactly, while
    // standard error is decoded for substring searches.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

// Resolves a name in the spreadsheet fixtures folder; QFINDTESTDATA yields an empty string when
// the file is not found.
QString fixture(const QString& name)
{
    return QFINDTESTDATA(QStringLiteral("../spreadsheet/fixtures/") + name);
}

// Returns empty bytes if the file cannot be opened, so a missing expected file shows up as an
// output mismatch.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// parvel-batch sheet and import: what scripts see of the workbook readers and the Excel import.
class TestParvelBatchSheets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_home = std::make_unique<BatchHome>(); }

    void sheetWritesWhatAnotherReaderReads_data();
    void sheetWritesWhatAnotherReaderReads();
    void sheetQuotesAndSelects();
    void sheetRefusals_data();
    void sheetRefusals();
    void importGuessesAndSavesEverything();
    void importSavesNothingOnABadRow();
    void importNeedsAKnownTemplate();
    void importPassesOverTheTitle();

private:
    // Row count of ExpressList in the shared home, taken before and after each import.
    int waybills() const { return m_home->scalar("SELECT COUNT(*) FROM ExpressList").toInt(); }

    // Shared by all tests, so rows saved by one import stay visible to the later tests.
    std::unique_ptr<BatchHome> m_home;
};

void TestParvelBatchSheets::sheetWritesWhatAnotherReaderReads_data()
{
    QTest::addColumn<QString>("workbook");
    QTest::addColumn<int>("sheet");
    QTest::addColumn<QString>("expected");
    // Written by SheetJS and exceljs; the expected texts read by xlrd and xlsx2csv
    // (tools/spreadsheet_fixtures).
    QTest::newRow("xls in the mini stream") << "sheetjs_orders.xls" << 1 << "sheetjs_orders.expected.csv";
    QTest::newRow("xls with empty texts") << "sheetjs_many.xls" << 1 << "sheetjs_many.expected.csv";
    QTest::newRow("xlsx") << "sheetjs_orders.xlsx" << 1 << "sheetjs_orders.expected.csv";
    // Sheet numbers start at 1: 2 picks the second worksheet, and 0 is refused in sheetRefusals.
    QTest::newRow("xlsx, titled second sheet") << "exceljs_titled.xlsx" << 2 << "exceljs_titled.expected.csv";
}

void TestParvelBatchSheets::sheetWritesWhatAnotherReaderReads()
{
    QFETCH(QString, workbook);
    QFETCH(int, sheet);
    QFETCH(QString, expected);
    const Run run =
        runBatch({"--home", m_home->path(), "sheet", fixture(workbook), "--sheet", QString::number(sheet)});
    QCOMPARE(run.status, 0);
    QCOMPARE(QString::fromUtf8(run.output), QString::fromUtf8(fileBytes(fixture(expected))));
}

void TestParvelBatchSheets::sheetQuotesAndSelects()
{
    // The first sheet holds a row that needs quoting, an empty row, and a row with two empty cells
    // before a value; the second sheet holds one cell.
    const QString path = writeWorkbook(
        m_home->filePath("quotes.xlsx"),
        {{"一", {{"a,b", "say \"hi\"", "two\nlines"}, {}, {"", "", "末"}}}, {"二", {{"第二页"}}}});
    Run run = runBatch({"--home", m_home->path(), "sheet", path});
    QCOMPARE(run.status, 0);
    // Fields holding a comma, a quote or a newline are quoted, inner quotes are doubled, and the
    // embedded newline stays LF while rows end in CRLF. The empty row becomes a bare CRLF and
    // empty cells become commas.
    QCOMPARE(run.output, QByteArray("\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\r\n\r\n,,末\r\n"));
    // The --sheet option is also accepted before the path.
    run = runBatch({"--home", m_home->path(), "sheet", "--sheet", "2", path});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.output, QByteArray("第二页\r\n"));
}

void TestParvelBatchSheets::sheetRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    // Status 3 marks a workbook that cannot be read or lacks the sheet, and status 2 marks bad
    // arguments. Only a substring of standard error is checked.
    QTest::newRow("password") << QStringList{fixture("password.xlsx")} << 3
                              << "工作簿设置了打开密码，请先在Excel中取消密码再导入";
    // This test's own source file is the input that is not a workbook.
    QTest::newRow("no workbook") << QStringList{QFINDTESTDATA("tst_parvel_batch_sheets.cpp")} << 3
                                 << "文件已损坏或不是Excel文件，不能读取";
    QTest::newRow("no such sheet") << QStringList{fixture("sheetjs_orders.xls"), "--sheet", "3"} << 3
                                   << "工作簿没有第3个工作表";
    QTest::newRow("sheet 0") << QStringList{fixture("sheetjs_orders.xls"), "--sheet", "0"} << 2
                             << "未知的参数";
    QTest::newRow("no file") << QStringList{} << 2 << "缺少文件";
}

void TestParvelBatchSheets::sheetRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Run run = runBatch(QStringList{"--home", m_home->path(), "sheet"} + arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
    // A refused run writes nothing to standard output.
    QVERIFY(run.output.isEmpty());
}

void TestParvelBatchSheets::importGuessesAndSavesEverything()
{
    const int before = waybills();
    // The header row names order number, receiver, phone and address, and the two data rows have
    // an empty row between them; the import finds the columns from the headers alone, so two
    // waybills are expected.
    const QString path =
        writeWorkbook(m_home->filePath("orders.xlsx"), {{"订单",
                                                         {{"订单编号", "收货人", "手机", "收货地址"},
                                                          {"A-1", "张三", "13800138000", "深圳市南山区"},
                                                          {},
                                                          {"A-2", "李四", "13912345678", "广州市天河区"}}}});
    const Run run = runBatch({"--home", m_home->path(), "import", path, "--template", "示例模板"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.errors.contains("已导入 2 张快递单"), qPrintable(run.errors));
    QCOMPARE(waybills(), before + 2);
    // Checks where the second data row landed: receiver in DW1, address in DW8, phone in DW9,
    // order number in QT5, and the template name in ReportName.
    QCOMPARE(m_home
                 ->scalar("SELECT COUNT(*) FROM ExpressList WHERE DW1='李四' AND DW8='广州市天河区' AND "
                          "DW9='13912345678' AND QT5='A-2' AND ReportName='示例模板'")
                 .toInt(),
             1);
}

void TestParvelBatchSheets::importSavesNothingOnABadRow()
{
    const int before = waybills();
    // Row 3 holds a date cell that is not a date, so the whole import is refused and even the
    // valid row 2 is not saved.
    const QString path =
        writeWorkbook(m_home->filePath("bad.xlsx"),
                      {{"订单", {{"收货人", "下单日期"}, {"张三", "2026-03-04"}, {"李四", "下周一"}}}});
    const Run run = runBatch({"--home", m_home->path(), "import", path});
    QCOMPARE(run.status, 3);
    // Rows are counted from the header as row 1. No --template was given, so the missing report
    // name is reported in the same run.
    QVERIFY2(run.errors.contains("第3行的开单时间“下周一”不是日期"), qPrintable(run.errors));
    QVERIFY2(run.errors.contains("没有报表名称"), qPrintable(run.errors));
    QCOMPARE(waybills(), before);
}

void TestParvelBatchSheets::importNeedsAKnownTemplate()
{
    const int before = waybills();
    // The template name does not exist, so the run ends with status 3 and saves nothing.
    const QString path = writeWorkbook(m_home->filePath("plain.xlsx"), {{"订单", {{"收货人"}, {"张三"}}}});
    const Run run = runBatch({"--home", m_home->path(), "import", path, "--template", "没有这个模板"});
    QCOMPARE(run.status, 3);
    QVERIFY2(run.errors.contains("快递模板【没有这个模板】不存在"), qPrintable(run.errors));
    QCOMPARE(waybills(), before);
}

void TestParvelBatchSheets::importPassesOverTheTitle()
{
    // exceljs: a merged title and an empty row above the header, formulas, rich text.
    const int before = waybills();
    // The second sheet has a merged title and an empty row above its header, and the import still
    // finds five data rows.
    const Run run = runBatch({"--home", m_home->path(), "import", fixture("exceljs_titled.xlsx"), "--sheet",
                              "2", "--template", "示例模板"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.errors.contains("已导入 5 张快递单"), qPrintable(run.errors));
    QCOMPARE(waybills(), before + 5);
    QCOMPARE(m_home->scalar("SELECT DW8 FROM ExpressList WHERE QT5='08803'").toString(),
             QStringLiteral("上海市浦东新区"));
    // No imported DW1 value may contain this text.
    QCOMPARE(m_home->scalar("SELECT COUNT(*) FROM ExpressList WHERE DW1 LIKE '%旗舰店%'").toInt(), 0);
}

QTEST_GUILESS_MAIN(TestParvelBatchSheets)
#include "tst_parvel_batch_sheets.moc"
