/*
 * Checks the report renderer: how placeholder text is filled from a record, how master-data rows
 * split across pages with a title, page header, page footer and summary, and what the output looks
 * like as a PDF and as a page image. Layouts are built in code in millimetres. Pagination is
 * checked both on the renderer's page list and on the words and positions read back from a written
 * PDF, and drawing is checked by sampling pixels of a rendered image at 10 dots per millimetre.
 * Errors that do not stop rendering, such as a missing data source or an unencodable barcode, are
 * collected in problems().
 */
#include "pdf_words.h"
#include "report/placeholder_text.h"
#include "report/report_renderer.h"

#include <QBuffer>
#include <QDate>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// All text elements are 8 mm tall with a 10-point font, so they fit inside the 10 mm bands of
// listLayout.
ReportElement textElement(const QString& text, Length left, Length width)
{
    ReportElement e;
    e.text = text;
    e.left = left;
    e.width = width;
    e.height = Length::mm(8);
    e.font.pointSize = 10;
    return e;
}

// A list on a 100 mm high page: 10 mm margins, a 10 mm page header, a 10 mm footer and 10 mm
// rows leave room for six rows a page.
ReportLayout listLayout()
{
    // 100 mm less two 10 mm margins leaves 80 mm; less the 10 mm header and 10 mm footer leaves 60
    // mm, six 10 mm rows; on page 1 the 10 mm title leaves five.
    ReportLayout layout;
    layout.page.width = Length::mm(120);
    layout.page.height = Length::mm(100);
    layout.page.marginLeft = Length::mm(10);
    layout.page.marginTop = Length::mm(10);
    layout.page.marginBottom = Length::mm(10);
    ReportBand title{ReportBand::Kind::Title,
                     Length::mm(10),
                     {},
                     {textElement(QStringLiteral("寄件清单"), {}, Length::mm(80))}};
    ReportBand header{ReportBand::Kind::PageHeader,
                      Length::mm(10),
                      {},
                      {textElement(QStringLiteral("姓名"), {}, Length::mm(40))}};
    // Row elements sit at 0, 14 and 56 mm from the left margin, so the name column starts at 10 +
    // 14 = 24 mm on paper.
    ReportBand rows{ReportBand::Kind::MasterData,
                    Length::mm(10),
                    QStringLiteral("表格行数据"),
                    {textElement(QStringLiteral("[行号]."), {}, Length::mm(12)),
                     textElement(QStringLiteral("[姓名]"), Length::mm(14), Length::mm(40)),
                     textElement(QStringLiteral("[电话]"), Length::mm(56), Length::mm(40))}};
    ReportBand footer{ReportBand::Kind::PageFooter,
                      Length::mm(10),
                      {},
                      {textElement(QStringLiteral("第[页码]页共[总页数]页"), {}, Length::mm(60))}};
    ReportBand summary{ReportBand::Kind::Summary,
                       Length::mm(10),
                       {},
                       {textElement(QStringLiteral("合计"), {}, Length::mm(40))}};
    // This order sets the band indices the tests use: 0 title, 1 page header, 2 rows, 3 page
    // footer, 4 summary.
    layout.bands << title << header << rows << footer << summary;
    return layout;
}

// Phone numbers pad the index to four digits: record 7 gets 13800000007, so every phone is
// distinct and of equal length.
RecordList people(int count)
{
    RecordList list;
    for (int i = 1; i <= count; ++i)
        list.append({{QStringLiteral("姓名"), QStringLiteral("张三%1").arg(i)},
                     {QStringLiteral("电话"), QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0'))}});
    return list;
}

QString writePdf(const ReportRenderer& renderer, const QString& path)
{
    QPdfWriter writer(path);
    writer.setResolution(1200);
    QString error;
    // A failure is only logged; the path is still returned, and the checks on the PDF's content
    // then fail.
    if (!renderer.print(writer, &error))
        qWarning() << error;
    return path;
}

} // namespace

class TestReportRenderer : public QObject
{
    Q_OBJECT

private slots:
    void placeholders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one field") << "收件人：[姓名]"
                                   << "收件人：王五";
        QTest::newRow("two fields") << "[姓名][电话]"
                                    << "王五13800001111";
        // A name with no value keeps its brackets, and so does an opening bracket with no closing
        // one.
        QTest::newRow("unknown stays") << "[未知]号"
                                       << "[未知]号";
        QTest::newRow("unclosed") << "[姓名"
                                  << "[姓名";
        // The inserted value is not scanned again, so a value that looks like a placeholder stays
        // literal.
        QTest::newRow("value not searched again") << "[括号]"
                                                  << "[姓名]";
        // The outer brackets stay as text and only the inner pair is replaced.
        QTest::newRow("inner bracket") << "[[姓名]]"
                                       << "[王五]";
        // Dates are written as year-month-day with zero padding.
        QTest::newRow("date") << "[日期]"
                              << "2026-03-05";
        // A true boolean prints as a tick mark.
        QTest::newRow("tick") << "[勾选]"
                              << "√";
        QTest::newRow("empty") << ""
                               << "";
    }

    void placeholders()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QHash<QString, QVariant> fields{{QStringLiteral("姓名"), QStringLiteral("王五")},
                                              {QStringLiteral("电话"), QStringLiteral("13800001111")},
                                              {QStringLiteral("括号"), QStringLiteral("[姓名]")},
                                              {QStringLiteral("日期"), QDate(2026, 3, 5)},
                                              {QStringLiteral("勾选"), true}};
        // QHash::value returns an invalid QVariant for names it lacks, which is the case the
        // unknown-name row exercises.
        QCOMPARE(fillPlaceholders(text, [&](const QString& name) { return fields.value(name); }), expected);
    }

    void masterDataPaginatesOverThreePages()
    {
        const RecordList records = people(15);
        const ReportRenderer renderer(listLayout(), {{QStringLiteral("表格行数据"), &records}});
        // Page 1: title, header, 5 rows; page 2: header, 6 rows; page 3: header, 4 rows, summary.
        QCOMPARE(renderer.pageCount(), 3);
        QVERIFY(renderer.problems().isEmpty());
        QList<int> rowsPerPage;
        for (const ReportPageContent& page : renderer.pages()) {
            int rows = 0;
            for (const PlacedBand& placed : page.bands)
                rows += placed.band == 2;
            rowsPerPage << rows;
            QCOMPARE(page.bands.last().band, 3); // the footer closes every page
            // The footer is pinned to the page bottom: 100 mm less the 10 mm margin and its own 10
            // mm height gives 80 mm, however many rows sit above it.
            QCOMPARE(page.bands.last().top, Length::mm(80));
        }
        QCOMPARE(rowsPerPage, (QList<int>{5, 6, 4}));

        QTemporaryDir dir;
        const QList<PdfWord> words = pdfWords(writePdf(renderer, dir.filePath(QStringLiteral("list.pdf"))));
        QCOMPARE(findWords(words, QStringLiteral("寄件清单")).size(), 1);
        // The page header prints once per page, three times in all, while the title prints only on
        // the first page.
        QCOMPARE(findWords(words, QStringLiteral("姓名")).size(), 3);
        // The summary follows the last rows on the final page, index 2.
        QCOMPARE(findWords(words, QStringLiteral("合计")).first().page, 2);
        // Page numbers in the text count from 1, so the second page, index 1, reads page 2 of 3.
        QCOMPARE(findWords(words, QStringLiteral("第2页共3页")).first().page, 1);
        for (int i = 1; i <= 15; ++i) {
            const auto name = findWords(words, QStringLiteral("张三%1").arg(i));
            QCOMPARE(name.size(), 1);
            // Rows 1 to 5 are on page 0, 6 to 11 on page 1 and 12 to 15 on page 2, matching 5, 6
            // and 4 rows.
            QCOMPARE(name.first().page, i <= 5 ? 0 : i <= 11 ? 1 : 2);
            QCOMPARE(findWords(words, QStringLiteral("1380000%1").arg(i, 4, 10, QLatin1Char('0'))).size(), 1);
            // The records have no 行号 field, so the renderer supplies the row number, starting at
            // 1, followed by the dot.
            QCOMPARE(findWords(words, QStringLiteral("%1.").arg(i)).size(), 1);
        }
        // Rows sit 10 mm apart below the header: the first row of page 2 at 10 + 10 mm.
        QVERIFY(qAbs(findWords(words, QStringLiteral("张三6")).first().box.left() - 24.0) < 0.1);
        // Consecutive rows are at least 9.9 mm apart vertically, which allows for rounding of the
        // 10 mm band height.
        QVERIFY(findWords(words, QStringLiteral("张三7")).first().box.top() >
                findWords(words, QStringLiteral("张三6")).first().box.top() + 9.9);
    }

    void emptySourceStillPrintsOnePage()
    {
        const RecordList none;
        const ReportRenderer renderer(listLayout(), {{QStringLiteral("表格行数据"), &none}});
        // Zero records still yield a single page rather than none.
        QCOMPARE(renderer.pageCount(), 1);
    }

    void missingSourceIsReported()
    {
        // No sources are passed, so the band's source name cannot be found.
        const ReportRenderer renderer(listLayout());
        QCOMPARE(renderer.pageCount(), 1);
        // The problem names the missing source, and rendering still produces one page.
        QCOMPARE(renderer.problems(), QStringList{QStringLiteral("数据源“表格行数据”不存在")});
    }

    void pdfPageHasThePaperSize()
    {
        ReportLayout layout = listLayout();
        // A page size that is not a standard paper size checks that the PDF carries the layout's
        // own dimensions.
        layout.page.width = Length::mm(220);
        layout.page.height = Length::mm(127);
        const RecordList records = people(1);
        const ReportRenderer renderer(layout, {{QStringLiteral("表格行数据"), &records}});
        QTemporaryDir dir;
        const QList<QSizeF> sizes = pdfPageSizes(writePdf(renderer, dir.filePath(QStringLiteral("p.pdf"))));
        QCOMPARE(sizes.size(), 1);
        // Qt writes the page box in whole points: within half a point (0.18 mm).
        QVERIFY2(
            qAbs(sizes.first().width() - 220) < 0.18 && qAbs(sizes.first().height() - 127) < 0.18,
            qPrintable(QStringLiteral("%1 x %2").arg(sizes.first().width()).arg(sizes.first().height())));
    }

    void linesRectanglesAndBarcodesLeaveInkInTheirBoxes()
    {
        ReportLayout layout;
        layout.page.width = Length::mm(100);
        layout.page.height = Length::mm(50);
        ReportElement rect;
        rect.kind = ReportElement::Kind::Rectangle;
        rect.left = Length::mm(5);
        rect.top = Length::mm(5);
        rect.width = Length::mm(20);
        rect.height = Length::mm(10);
        ReportElement code;
        code.kind = ReportElement::Kind::Barcode;
        code.text = QStringLiteral("EM123456799CN");
        code.left = Length::mm(40);
        code.top = Length::mm(10);
        code.width = Length::mm(50);
        code.height = Length::mm(15);
        ReportElement bad = code;
        bad.symbology = QStringLiteral("ean13");
        bad.text = QStringLiteral("不是数字");
        bad.name = QStringLiteral("坏条码");
        layout.bands << ReportBand{ReportBand::Kind::MasterData, Length::mm(50), {}, {rect, code, bad}};
        const ReportRenderer renderer(layout);
        const QImage image = renderer.pageImage(0, 254); // 10 dots per millimetre
        // 100 × 50 mm at 10 dots per millimetre.
        QCOMPARE(image.size(), QSize(1000, 500));
        const auto ink = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        // The rectangle spans pixels 50 to 250 across and 50 to 150 down: its left edge at (50,
        // 100) and its bottom-right corner at (250, 150) are dark while its centre (150, 100) is
        // not, so it is drawn as an outline.
        QVERIFY(ink(50, 100) && ink(250, 150) && !ink(150, 100));
        int barcodeInk = 0;
        // Row 175 crosses the middle of the barcode box, which spans 400 to 900 across and 100 to
        // 250 down.
        for (int x = 400; x < 900; ++x)
            barcodeInk += ink(x, 175);
        // Between 100 and 400 of the 500 pixels are dark, so there are both bars and gaps, not an
        // empty or solid box.
        QVERIFY2(barcodeInk > 100 && barcodeInk < 400, qPrintable(QString::number(barcodeInk)));
        // Rows 45 and 255 lie just outside the shapes' combined vertical extent of 50 to 250, so
        // nothing draws outside its box.
        for (int x = 0; x < 1000; ++x)
            QVERIFY(!ink(x, 45) && !ink(x, 255));
        // The ean13 text that is not digits gives exactly one problem, prefixed with the element's
        // name and a colon.
        QCOMPARE(renderer.problems().size(), 1);
        QVERIFY(renderer.problems().first().startsWith(QStringLiteral("坏条码：")));
    }

    void picturesAsLargeAsAFormImageArePrinted_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("small png") << QSize(60, 30) << QByteArray("PNG");
        // Decoded, it needs more than the image reader allows by default.
        QTest::newRow("largest form image") << QSize(6000, 6000) << QByteArray("JPG");
    }

    void picturesAsLargeAsAFormImageArePrinted()
    {
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);
        QByteArray bytes;
        {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::black);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            // A low quality setting keeps the encoded file small.
            QVERIFY(picture.save(&buffer, format.constData(), 10));
        }
        ReportLayout layout;
        layout.page.width = Length::mm(100);
        layout.page.height = Length::mm(50);
        ReportElement picture;
        picture.kind = ReportElement::Kind::Picture;
        picture.image = bytes;
        picture.left = Length::mm(10);
        picture.top = Length::mm(10);
        picture.width = Length::mm(30);
        picture.height = Length::mm(20);
        layout.bands << ReportBand{ReportBand::Kind::MasterData, Length::mm(50), {}, {picture}};
        // At 254 dpi the box of 10 to 40 mm across and 10 to 30 mm down covers pixels 100 to 400
        // by 100 to 300.
        const QImage page = ReportRenderer(layout).pageImage(0, 254);
        const auto ink = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
        // Points just inside the corners are dark even though neither test image has the box's 3:2
        // shape, so the picture fills the whole box.
        QVERIFY(ink(250, 200) && ink(105, 105) && ink(395, 295));
        // Points 5 pixels outside the left, right and bottom edges stay light.
        QVERIFY(!ink(95, 200) && !ink(405, 200) && !ink(250, 305));
    }
};

QTEST_MAIN(TestReportRenderer)
#include "tst_report_renderer.moc"
