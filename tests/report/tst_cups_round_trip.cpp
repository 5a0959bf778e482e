/*
 * Checks that a waybill printed through CUPS lands on paper exactly as the direct PDF export does.
 * The test prints one report twice: to a PDF file with QPdfWriter and to a cups-pdf queue with
 * QPrinter. It then compares the page size of both files and rasterises them with pdftoppm. For
 * each element in the layout's first band, it finds the bounding box of the dark pixels near the
 * element's box and compares the two results edge by edge.
 */
#include "pdf_words.h"
#include "report/report_fonts.h"
#include "report/ui/report_printer.h"
#include "waybill/waybill_report.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

constexpr double kDotsPerInch = 300;
constexpr double kDotsPerMm = kDotsPerInch / 25.4;
constexpr double kInkTolerance = 0.2; // millimetres
// One PDF point in millimetres, about 0.353 mm. Page sizes may differ from the sheet by less than
// this.
constexpr double kOnePoint = 25.4 / 72;

// A custom paper (not a standard size) with an offset to the right and up. PDF page boxes are
// whole points on both paths (Qt rounds, the ghostscript of cups-pdf truncates and centres the
// page on the sheet), so a sheet of nearly whole points (600.1 × 300.2) keeps that rounding out
// of the comparison of positions.
WaybillTemplate paper()
{
    WaybillTemplate t;
    t.name = QStringLiteral("往返");
    t.paperWidth = Length::cm(21.17);
    t.paperHeight = Length::cm(10.59);
    // A positive left offset and a negative top offset move the printout right and up.
    t.offsetLeft = Length::cm(0.5);
    t.offsetTop = Length::cm(-0.3);
    return t;
}

// Four items that mix left, right and centre alignment, two font families and sizes 11 to 16, so
// the position checks cover every alignment.
QList<PrintableItem> items()
{
    const auto item = [](int index, const QString& value, const QRect& box, ComFont::Alignment align,
                         const QString& family, int size) {
        return PrintableItem{index, QStringLiteral("项目%1").arg(index),
                             value, ComFont(family, size, false, false, false, align),
                             box,   ComTag(true, false, index)};
    };
    return {item(1, QStringLiteral("张三"), QRect(40, 40, 200, 30), ComFont::Alignment::Left, "宋体", 12),
            item(2, QStringLiteral("13800138000"), QRect(300, 40, 300, 30), ComFont::Alignment::Right, "黑体",
                 14),
            item(3, QStringLiteral("广州市天河区体育西路191号"), QRect(40, 120, 400, 40),
                 ComFont::Alignment::Center, "宋体", 11),
            item(4, QStringLiteral("EM123456799CN"), QRect(400, 250, 300, 40), ComFont::Alignment::Left,
                 "黑体", 16)};
}

// Runs pdftoppm to make one 300 dpi greyscale PNG at prefix.png. Returns a null image if the tool
// fails to finish within 60 s or exits with an error.
QImage rasterise(const QString& pdf, const QString& prefix)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(kDotsPerInch), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// The ink's bounding box in millimetres inside a region of the page (millimetres).
QRectF inkBox(const QImage& page, const QRectF& regionMm)
{
    // Converts the region to pixels by flooring its origin and ceiling its size, then clips it to
    // the page. For example, a left edge of 10 mm becomes pixel floor(118.1) = 118.
    const QRect region = QRect(qFloor(regionMm.left() * kDotsPerMm), qFloor(regionMm.top() * kDotsPerMm),
                               qCeil(regionMm.width() * kDotsPerMm), qCeil(regionMm.height() * kDotsPerMm))
                             .intersected(page.rect());
    // The sentinels stay in place when no pixel is dark, and right < 0 then signals an empty
    // result.
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    if (right < 0)
        return {};
    // right and bottom are inclusive pixel indices, so one is added before converting the width
    // and height back to millimetres.
    return QRectF(left / kDotsPerMm, top / kDotsPerMm, (right + 1 - left) / kDotsPerMm,
                  (bottom + 1 - top) / kDotsPerMm);
}

// Polls the folder for a PDF whose name starts with the job title. It returns a file only once the
// file is non-empty and its size is unchanged over 300 ms, because cups-pdf may still be writing
// it. With no file, the 600 rounds of 100 ms give up after about a minute and return an empty
// string.
QString waitForOutput(const QString& folder, const QString& title)
{
    for (int i = 0; i < 600; ++i) {
        const QFileInfoList found =
            QDir(folder).entryInfoList({title + QStringLiteral("*.pdf")}, QDir::Files);
        if (!found.isEmpty()) {
            const qint64 size = found.first().size();
            QTest::qWait(300);
            if (size > 0 && QFileInfo(found.first().filePath()).size() == size)
                return found.first().filePath();
        }
        QTest::qWait(100);
    }
    return {};
}

} // namespace

// Prints a waybill through QPrinter to a cups-pdf queue of the private CUPS scheduler that
// ./test starts (PARVEL_TEST_CUPS names the queue, CUPS_SERVER the scheduler) and compares the
// printed page with the direct PDF: the same paper, the ink of every item within 0.2 mm.
class TestCupsRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_queue = qEnvironmentVariable("PARVEL_TEST_CUPS");
        // Without a queue name the whole test case is skipped rather than failed.
        if (m_queue.isEmpty())
            QSKIP("PARVEL_TEST_CUPS is not set: no private CUPS scheduler (./test starts one)");
        installFontSubstitutions();
    }

    void printedPageMatchesTheDirectPdf()
    {
        // One report is built and rendered twice, so any difference comes from the print path.
        const WaybillReport report = buildWaybillReport(paper(), items());
        QTemporaryDir dir;
        const QString direct = dir.filePath(QStringLiteral("direct.pdf"));
        {
            QPdfWriter writer(direct);
            writer.setResolution(1200);
            QVERIFY(report.renderer().print(writer));
        }
        const QString title =
            QStringLiteral("parvel_round_trip_%1").arg(QRandomGenerator::global()->generate() % 1000000);
        QString error;
        {
            // The block releases the printer before the output is polled.
            std::unique_ptr<QPrinter> printer = ReportPrinter::open(m_queue, 1, title, &error);
            QVERIFY2(printer, qPrintable(error));
            QVERIFY2(report.renderer().print(*printer, &error), qPrintable(error));
        }
        // The folder ~/PDF is where waitForOutput looks for the cups-pdf output file.
        const QString printed = waitForOutput(QDir::home().filePath(QStringLiteral("PDF")), title);
        QVERIFY2(!printed.isEmpty(), "cups-pdf wrote no file");
        // The printed file is removed when the test ends, whether or not the checks pass.
        const auto removePrinted = qScopeGuard([&] { QFile::remove(printed); });

        // The custom paper survives: both page boxes are the 211.7 × 105.9 mm sheet, each within
        // one point (page boxes are whole points).
        const QSizeF sheet(211.7, 105.9);
        // Each file must have exactly one page, and its size is reported in millimetres when the
        // check fails.
        for (const QString& pdf : {direct, printed}) {
            const QList<QSizeF> sizes = pdfPageSizes(pdf);
            QCOMPARE(sizes.size(), 1);
            QVERIFY2(qAbs(sizes.first().width() - sheet.width()) < kOnePoint &&
                         qAbs(sizes.first().height() - sheet.height()) < kOnePoint,
                     qPrintable(QStringLiteral("%1: %2 x %3 mm")
                                    .arg(QFileInfo(pdf).fileName())
                                    .arg(sizes.first().width())
                                    .arg(sizes.first().height())));
        }

        const QImage directPage = rasterise(direct, dir.filePath(QStringLiteral("direct")));
        const QImage printedPage = rasterise(printed, dir.filePath(QStringLiteral("printed")));
        QVERIFY(!directPage.isNull() && !printedPage.isNull());
        const ReportLayout& layout = report.layout();
        for (const ReportElement& element : layout.bands.first().elements) {
            // The search region is the element's box placed by the page margins and widened by 1
            // mm on each side, so ink that spills slightly past the box is still caught.
            const QRectF region((layout.page.marginLeft + element.left).toMm() - 1,
                                (layout.page.marginTop + element.top).toMm() - 1, element.width.toMm() + 2,
                                element.height.toMm() + 2);
            const QRectF a = inkBox(directPage, region);
            const QRectF b = inkBox(printedPage, region);
            // Both renderings must show ink for the element, otherwise the edge comparison would
            // compare empty boxes.
            QVERIFY2(!a.isEmpty() && !b.isEmpty(), qPrintable(element.text));
            // The worst of the four edge differences is what must stay within tolerance.
            const double worst = qMax(qMax(qAbs(a.left() - b.left()), qAbs(a.right() - b.right())),
                                      qMax(qAbs(a.top() - b.top()), qAbs(a.bottom() - b.bottom())));
            QVERIFY2(worst <= kInkTolerance,
                     qPrintable(
                         QStringLiteral("%1: ink differs by %2 mm (direct %3,%4 %5,%6; printed %7,%8 %9,%10)")
                             .arg(element.text)
                             .arg(worst)
                             .arg(a.left())
                             .arg(a.top())
                             .arg(a.right())
                             .arg(a.bottom())
                             .arg(b.left())
                             .arg(b.top())
                             .arg(b.right())
                             .arg(b.bottom())));
        }
    }

private:
    QString m_queue;
};

QTEST_MAIN(TestCupsRoundTrip)
#include "tst_cups_round_trip.moc"
