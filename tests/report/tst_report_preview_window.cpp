/*
 * Drives the report preview window the way a user would: paging and zooming through a rendered
 * report, exporting it to PDF, printing it, listing texts that overflow their boxes, and
 * remembering the last printer per bill name. Each window gets a ReportRenderer built from
 * threePages() and a record list passed by address, and each test declares the records before the
 * window. PDFs are checked by reading back page sizes and words. ModalDriver answers the tip
 * message boxes that exports raise, and FullDisk provides a small file system that can be filled.
 */
#include "db/database.h"
#include "db/schema.h"
#include "engine_rows.h"
#include "full_disk.h"
#include "modal_driver.h"
#include "pdf_words.h"
#include "report/last_printer_store.h"
#include "report/ui/report_preview_window.h"

#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Every element made here carries the same name, which the overflow list shows when its text does
// not fit.
ReportElement text(const QString& value, Length width)
{
    ReportElement e;
    e.name = QStringLiteral("收件人地址");
    e.text = value;
    e.width = width;
    e.height = Length::mm(6);
    return e;
}

// 12 rows of 10 mm on a page with room for 5: three pages.
ReportLayout threePages()
{
    ReportLayout layout;
    layout.name = QStringLiteral("清单");
    layout.page.width = Length::mm(100);
    layout.page.height = Length::mm(60);
    layout.page.marginTop = Length::mm(5);
    layout.page.marginBottom = Length::mm(5);
    layout.bands << ReportBand{ReportBand::Kind::MasterData,
                               Length::mm(10),
                               QStringLiteral("表格行数据"),
                               {text(QStringLiteral("[姓名]"), Length::mm(60))}};
    return layout;
}

// Each record has one field: a fixed character followed by the row number, 1 to count, so a given
// row can be found in a PDF by its text.
RecordList rows(int count)
{
    RecordList list;
    for (int i = 1; i <= count; ++i)
        list.append({{QStringLiteral("姓名"), QStringLiteral("王%1").arg(i)}});
    return list;
}

// Logs the object name when no child matches, and returns nullptr.
template <typename T> T* child(QWidget* window, const QString& name)
{
    T* found = window->findChild<T*>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

} // namespace

class TestReportPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void navigatesZoomsAndShowsThePaper()
    {
        const RecordList records = rows(12);
        // The source name matches the band's source, so the twelve records fill the band.
        ReportPreviewWindow window(ReportRenderer(threePages(), {{QStringLiteral("表格行数据"), &records}}),
                                   nullptr, QStringLiteral("KDD"));
        window.show();
        auto* page = child<QLabel>(&window, QStringLiteral("PageLabel"));
        // The label counts pages from 1 while currentPage() counts from 0, as the LastPage check
        // below shows.
        QCOMPARE(page->text(), QStringLiteral("第 1 / 3 页"));
        QCOMPARE(child<QLabel>(&window, QStringLiteral("PaperLabel"))->text(),
                 QStringLiteral("纸张：100.0 × 60.0 毫米"));
        // Navigation buttons are disabled at the ends: Previous on the first page, Next on the
        // last.
        QVERIFY(!child<QToolButton>(&window, QStringLiteral("PreviousPage"))->isEnabled());
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("NextPage")), Qt::LeftButton);
        QCOMPARE(page->text(), QStringLiteral("第 2 / 3 页"));
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("LastPage")), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 2);
        QVERIFY(!child<QToolButton>(&window, QStringLiteral("NextPage"))->isEnabled());
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("FirstPage")), Qt::LeftButton);
        QCOMPARE(window.currentPage(), 0);

        auto* view = child<QLabel>(&window, QStringLiteral("PageView"));
        // deviceIndependentSize divides out the device pixel ratio, so the check holds on
        // high-density screens; 100 mm / 25.4 × 96 = 377.95 rounds to 378, and 60 mm gives 226.77,
        // rounding to 227.
        const QSize natural = view->pixmap().deviceIndependentSize().toSize();
        QCOMPARE(natural, QSize(378, 227)); // 100 × 60 mm at 96 dots per inch
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("ZoomIn")), Qt::LeftButton);
        QCOMPARE(child<QLabel>(&window, QStringLiteral("ZoomLabel"))->text(), QStringLiteral("125%"));
        // 125% of 378 is 472.5, so one pixel of rounding is allowed.
        QVERIFY(qAbs(view->pixmap().deviceIndependentSize().width() - 378 * 1.25) <= 1);
        // A request above the allowed range is clamped to kMaxZoom rather than rejected.
        window.setZoom(100);
        QCOMPARE(window.zoom(), ReportPreviewWindow::kMaxZoom);
        // With no overflowing text the overflow list stays hidden.
        QVERIFY(!child<QListWidget>(&window, QStringLiteral("OverflowList"))->isVisible());
    }

    void exportsAllPagesToPdf()
    {
        const RecordList records = rows(12);
        ReportPreviewWindow window(ReportRenderer(threePages(), {{QStringLiteral("表格行数据"), &records}}),
                                   nullptr, QStringLiteral("KDD"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.pdf"));
        // Replaces the save dialog, so the export writes to the temporary path without user input.
        window.setFileChooser([&](QWidget*) { return path; });
        ModalDriver driver;
        // Queues an answer for the one tip box the export shows, so the modal box does not block
        // the test.
        driver.confirmTip();
        QTest::mouseClick(child<QToolButton>(&window, QStringLiteral("PdfButton")), Qt::LeftButton);
        // Keeps the event loop running until the queued answer has been used.
        QTRY_VERIFY(driver.allAnswered());
        // The user is told where the file went.
        QCOMPARE(driver.tipTexts(), QStringList{QStringLiteral("已导出PDF：%1").arg(path)});
        QCOMPARE(pdfPageSizes(path).size(), 3);
        // Five rows fit on each page, so rows 11 and 12 fall on the third page, index 2.
        QCOMPARE(findWords(pdfWords(path), QStringLiteral("王12")).first().page, 2);
        // Only the finished PDF is left in the folder, with no temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("清单.pdf")});
    }

    // On a full disk the export says so, and the PDF that was at the path stays as it was.
    void fullDiskKeepsThePdfThatWasThere()
    {
        FullDisk disk;
        if (!disk.mounted())
            QSKIP("mounting a small file system needs root");
        const RecordList records = rows(12);
        ReportPreviewWindow window(ReportRenderer(threePages(), {{QStringLiteral("表格行数据"), &records}}),
                                   nullptr, QStringLiteral("KDD"));
        const QString path = disk.filePath(QStringLiteral("a.pdf"));
        ModalDriver driver;
        // Two answers: one for the successful export's tip and one for the failure tip.
        driver.confirmTip().confirmTip();
        // The first export succeeds, and its bytes are kept to compare after the failed one.
        QVERIFY(window.exportPdf(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // Fills the remaining space so the next export cannot be written.
        QVERIFY(disk.fill());
        QVERIFY(!window.exportPdf(path));
        QTRY_VERIFY(driver.allAnswered());
        QCOMPARE(driver.tipTexts().last(), QStringLiteral("导出PDF不成功：磁盘空间不足"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // Only the earlier PDF and the filler remain, so the failed export left no partial file.
        QCOMPARE(disk.files(), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("filler")}));
    }

    void failedExportSaysSo()
    {
        // One record keeps the report to a single page.
        const RecordList records = rows(1);
        ReportPreviewWindow window(ReportRenderer(threePages(), {{QStringLiteral("表格行数据"), &records}}),
                                   nullptr, QStringLiteral("KDD"));
        ModalDriver driver;
        driver.confirmTip();
        QVERIFY(!window.exportPdf(QStringLiteral("/nonexistent-folder/a.pdf")));
        // The message names the cause: the folder does not exist.
        QCOMPARE(driver.tipTexts().first(), QStringLiteral("导出PDF不成功：无法写入（文件夹不存在）"));
    }

    void listsTextsThatDoNotFit()
    {
        ReportLayout layout = threePages();
        // Forty repeats of one character in a 60 mm by 6 mm box are more than the box holds, so
        // the text overflows.
        layout.bands.first().elements.first().text = QString(40, QChar(0x8DEF));
        const RecordList records = rows(1);
        ReportPreviewWindow one(ReportRenderer(layout, {{QStringLiteral("表格行数据"), &records}}), nullptr,
                                QStringLiteral("KDD"));
        one.show();
        // The overflow line names the element by the name that text() gives it.
        QCOMPARE(one.overflowLines(), QStringList{QStringLiteral("内容超出打印框：收件人地址")});
        auto* list = child<QListWidget>(&one, QStringLiteral("OverflowList"));
        // Unlike the navigation test, the list is shown once there is something in it.
        QVERIFY(list->isVisible());
        QCOMPARE(list->item(0)->text(), QStringLiteral("内容超出打印框：收件人地址"));
    }

    void printsThroughAPrinter()
    {
        const RecordList records = rows(12);
        ReportPreviewWindow window(ReportRenderer(threePages(), {{QStringLiteral("表格行数据"), &records}}),
                                   nullptr, QStringLiteral("KDD"));
        QTemporaryDir dir;
        // A printer set to PDF output writes a file, so printing can be checked without a device.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        QVERIFY(window.printTo(printer));
        // printTo puts the printer in full-page mode, so the report is placed against the paper
        // edge rather than the printable area.
        QVERIFY(printer.fullPage());
        const QList<QSizeF> sizes = pdfPageSizes(dir.filePath(QStringLiteral("p.pdf")));
        QCOMPARE(sizes.size(), 3);
        // Each page matches the 100 × 60 mm layout to within half a point.
        QVERIFY(qAbs(sizes.first().width() - 100) < 0.18 && qAbs(sizes.first().height() - 60) < 0.18);
    }

    // One row per database engine, from addEngineRows.
    void lastPrinterIsRemembered_data() { addEngineRows(); }

    void lastPrinterIsRemembered()
    {
        QFETCH(int, engine);
        // A fresh database per engine, given the configuration schema that holds the PrintLast
        // table.
        ScratchDatabase scratch{Engine(engine)};
        auto config = scratch.connect();
        createSchema(*config, DatabaseRole::Configuration);
        const LastPrinterStore store(*config);
        // A bill name with nothing stored reads as an empty string.
        QCOMPARE(store.read(LastPrinterStore::kWaybill), QString());
        // A row that already exists with B1 set checks that write leaves that column alone.
        config->exec(QStringLiteral("INSERT INTO PrintLast(BillName,B1) VALUES(?,?)"),
                     {LastPrinterStore::kWaybill, QStringLiteral("标准")});
        store.write(LastPrinterStore::kWaybill, QStringLiteral("前台针式"));
        // A bill name with no row yet is written too, so write also works when no row exists.
        store.write(QStringLiteral("DWXX"), QStringLiteral("激光"));
        QCOMPARE(store.read(LastPrinterStore::kWaybill), QStringLiteral("前台针式"));
        QCOMPARE(store.read(QStringLiteral("DWXX")), QStringLiteral("激光"));
        // B1 still holds its first value after the write for the same bill name.
        QCOMPARE(config
                     ->scalar(QStringLiteral("SELECT B1 FROM PrintLast WHERE BillName=?"),
                              {LastPrinterStore::kWaybill})
                     .toString(),
                 QStringLiteral("标准"));
    }
};

// QTEST_MAIN creates a full application, which the widgets need.
QTEST_MAIN(TestReportPreviewWindow)
#include "tst_report_preview_window.moc"
