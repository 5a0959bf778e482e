/*
 * Checks that buildWaybillReport turns a waybill template and a list of PrintableItem into a
 * one-band report whose printed PDF puts each text where the template's boxes say. Most tests
 * build a report, print it with printPdf into a temporary directory, read the words back with
 * pdfWords or pdfText, and compare their positions in millimetres with values computed through mmX
 * and Length conversions. Other tests cover printableItemsFromEditors (order, fitted sizes, tick
 * and date values), font-name mapping and overflow detection. The last ones run
 * WaybillReportBuilder on placements and a saved waybill in a scratch database on each engine.
 */
#include "db/database.h"
#include "engine_rows.h"
#include "pdf_words.h"
#include "report/overflow_check.h"
#include "report/report_fonts.h"
#include "waybill/placement_store.h"
#include "waybill/template_store.h"
#include "waybill/waybill_editor_values.h"
#include "waybill/waybill_report_builder.h"
#include "waybill/waybill_store.h"
#include "waybill_fixture.h"

#include <QFontInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

namespace {

// Largest allowed gap, in millimetres, between a word position measured in the PDF and the
// position computed from its box.
constexpr double kTolerance = 0.1; // millimetres
// Qt writes a PDF page box in whole points, so paper sizes are exact to half a point.
constexpr double kPaperTolerance = 25.4 / 72 / 2 + 0.001;

// The 22.00 × 12.70 cm template with the offset a new template gets, -1.30 and -0.60.
WaybillTemplate demoPaper(const QString& name = QStringLiteral("中通"))
{
    // Only the name is set; page size and offsets are the WaybillTemplate defaults, which
    // pageOfTheDefaultTemplate pins at 220 × 127 mm with page margins of -13 and -6 mm.
    WaybillTemplate t;
    t.name = name;
    return t;
}

// Builds a printed item with index 0 and a fixed item name; callers choose value, box, alignment,
// point size and family, and change name or tag afterwards where a test needs it.
PrintableItem item(const QString& value, const QRect& box,
                   ComFont::Alignment align = ComFont::Alignment::Left, int size = 11,
                   const QString& family = QStringLiteral("宋体"))
{
    // The tag's second flag is the one fittedSizeIsPrinted varies as the shrink flag; it is off
    // here, so these items keep the size they are given.
    return {0,   QStringLiteral("项目"), value, ComFont(family, size, false, false, false, align),
            box, ComTag(true, false, 0)};
}

// Prints the report into a PDF at the given path and returns that same path, so a call can sit
// directly inside pdfWords, pdfText or pdfPageSizes.
QString printPdf(const WaybillReport& report, const QString& path)
{
    QPdfWriter writer(path);
    // At 1200 dots per inch one device dot is 25.4 / 1200 ≈ 0.021 mm, about a fifth of kTolerance.
    writer.setResolution(1200);
    QString error;
    // A print failure becomes an exception carrying the renderer's message, so the test stops
    // there instead of reading a file that was never written.
    if (!report.renderer().print(writer, &error))
        throw std::runtime_error(error.toStdString());
    return path;
}

// Millimetres from the paper's edge of a box coordinate in template pixels, after the offset.
double mmX(double px, double offsetCm = -1.3)
{
    // Centimetres times 10 give millimetres, to which the box coordinate is added after conversion
    // by Length::px96. Example: with the default -1.3 cm, mmX(152) is -13 mm plus
    // Length::px96(152).toMm(); passing 0 as the offset yields the converted coordinate alone, as
    // the test that zeroes the template's offsets needs.
    return offsetCm * 10 + Length::px96(px).toMm();
}

// Supplies WaybillEditorValues from a plain list, so printableItemsFromEditors can run without any
// editor widgets: the template name is fixed and placedEditors returns whatever a test stores in
// values.
class Editors : public WaybillEditorValues
{
public:
    QString templateName() const override { return QStringLiteral("中通"); }
    QList<EditorValue> placedEditors() const override { return values; }
    QList<EditorValue> values;
};

} // namespace

class TestWaybillReport : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test function; fontNamesMapToInstalledFaces later expects each
    // family name used in items to resolve to the listed installed face.
    void initTestCase() { installFontSubstitutions(); }

    void pageOfTheDefaultTemplate()
    {
        // An empty item list still yields one band and one page.
        const WaybillReport report = buildWaybillReport(demoPaper(), {});
        const ReportLayout& layout = report.layout();
        QCOMPARE(layout.name, QStringLiteral("快递单[中通]"));
        QVERIFY(layout.page.width.fuzzyEquals(Length::mm(220)));
        QVERIFY(layout.page.height.fuzzyEquals(Length::mm(127)));
        // The template's default offsets of -1.30 and -0.60 cm show up as page margins of -13 and
        // -6 mm, which is why mmX and the top checks below start from those values.
        QVERIFY(layout.page.marginLeft.fuzzyEquals(Length::mm(-13)));
        QVERIFY(layout.page.marginTop.fuzzyEquals(Length::mm(-6)));
        QCOMPARE(layout.page.orientation, ReportPage::Orientation::Portrait);
        QCOMPARE(layout.bands.size(), 1);
        QCOMPARE(layout.bands.first().source, QStringLiteral("表格行数据"));
        // The band height is expressed in template units through Length::px96, while the page
        // height above is in millimetres.
        QVERIFY(layout.bands.first().height.fuzzyEquals(Length::px96(127)));
        QCOMPARE(report.renderer().pageCount(), 1);

        QTemporaryDir dir;
        // The PDF page box must come out at the template's own paper size, within half a point in
        // each direction.
        const QList<QSizeF> sizes = pdfPageSizes(printPdf(report, dir.filePath(QStringLiteral("a.pdf"))));
        QCOMPARE(sizes.size(), 1);
        QVERIFY(qAbs(sizes.first().width() - 220) < kPaperTolerance &&
                qAbs(sizes.first().height() - 127) < kPaperTolerance);
    }

    void alongFeedPrintsLandscape()
    {
        WaybillTemplate t = demoPaper();
        // Along feed turns the page to landscape; the default feed gives portrait, as
        // pageOfTheDefaultTemplate checks.
        t.feed = WaybillTemplate::FeedDirection::Along;
        QCOMPARE(buildWaybillReport(t, {}).layout().page.orientation, ReportPage::Orientation::Landscape);
    }

    // Left text starts at edge + offset + box left + 2 units; right text ends at box right - 2
    // units; centred text is centred on the box; all to 0.1 mm on the PDF.
    void textSitsInItsBox_data()
    {
        // Each family and text yields three rows, one per alignment, each with its own point size
        // (11 left, 14 right, 9 centred): 2 × 2 × 3 = 12 rows.
        QTest::addColumn<int>("align");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("size");
        for (const QString& family : {QStringLiteral("宋体"), QStringLiteral("黑体")}) {
            for (const QString& text : {QStringLiteral("EM123456799CN"), QStringLiteral("广州市天河区")}) {
                QTest::addRow("left %s %s", qPrintable(family), qPrintable(text))
                    << int(ComFont::Alignment::Left) << family << text << 11;
                QTest::addRow("right %s %s", qPrintable(family), qPrintable(text))
                    << int(ComFont::Alignment::Right) << family << text << 14;
                QTest::addRow("centre %s %s", qPrintable(family), qPrintable(text))
                    << int(ComFont::Alignment::Center) << family << text << 9;
            }
        }
    }

    void textSitsInItsBox()
    {
        QFETCH(int, align);
        QFETCH(QString, family);
        QFETCH(QString, text);
        QFETCH(int, size);
        // With this box a left text is expected to start at mmX(152), a right text to end at
        // mmX(408), that is 150 + 260 - 2, and a centred text to centre on mmX(280).
        const QRect box(150, 60, 260, 40);
        const WaybillReport report =
            buildWaybillReport(demoPaper(), {item(text, box, ComFont::Alignment(align), size, family)});
        QTemporaryDir dir;
        const QList<PdfWord> words = pdfWords(printPdf(report, dir.filePath(QStringLiteral("g.pdf"))));
        const QList<PdfWord> found = findWords(words, text);
        // Exactly one match shows the text stayed on one line and was printed once.
        QCOMPARE(found.size(), 1);
        const QRectF at = found.first().box;
        double expected = 0;
        double actual = 0;
        switch (ComFont::Alignment(align)) {
        case ComFont::Alignment::Left:
            expected = mmX(box.left() + 2);
            actual = at.left();
            break;
        case ComFont::Alignment::Right:
            // The right edge is taken as left + width, one more than QRect::right(), which counts
            // the last pixel inside the box.
            expected = mmX(box.left() + box.width() - 2);
            actual = at.right();
            break;
        case ComFont::Alignment::Center:
            expected = mmX(box.left() + box.width() / 2.0);
            actual = at.center().x();
            break;
        }
        QVERIFY2(qAbs(actual - expected) <= kTolerance,
                 qPrintable(QStringLiteral("x %1 mm, expected %2 mm").arg(actual).arg(expected)));
        // Top-aligned below the 1-unit gap: the line starts there and the glyphs lie in the box.
        const double boxTop = -6.0 + Length::px96(box.top()).toMm();
        const double boxBottom = boxTop + Length::px96(box.height()).toMm();
        const double lineTop = boxTop + Length::px96(1).toMm();
        // The glyph top may lie from 0.1 mm above the line top down to 1 mm below it.
        QVERIFY2(at.top() >= lineTop - kTolerance && at.top() <= lineTop + 1.0,
                 qPrintable(QStringLiteral("top %1 mm, line top %2 mm").arg(at.top()).arg(lineTop)));
        // The bottom is checked against the full box height with no tolerance.
        QVERIFY(at.bottom() < boxBottom);
    }

    // The size fitFontSize picks is the size on paper: the glyph height of the printed word
    // follows it (the examples: 20 characters in 120 units shrink to 4, 8 characters to 10,
    // without the shrink flag 11 stays). The box holds one line, where the estimate applies.
    void fittedSizeIsPrinted_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<bool>("shrink");
        QTest::addColumn<int>("printedSize");
        // These sizes match editorsGiveTheirValues (20 characters give 4) and savedWaybillReprints
        // (8 characters give 10) for the same 120-unit box width.
        QTest::newRow("20 characters shrink to 4") << 20 << true << 4;
        QTest::newRow("8 characters shrink to 10") << 8 << true << 10;
        QTest::newRow("no shrink flag keeps 11") << 8 << false << 11;
    }

    void fittedSizeIsPrinted()
    {
        QFETCH(int, characters);
        QFETCH(bool, shrink);
        QFETCH(int, printedSize);
        Editors editors;
        // The text repeats one character, so its printed word can be found by its first two
        // characters.
        const QString text = QString(characters, QChar(0x6536));
        // The address box carries the row's shrink flag; the name box holds a single character
        // with no shrink flag and serves as the reference height.
        editors.values = {{ItemCatalogue::kRecipientAddress,
                           QStringLiteral("收件人地址"),
                           ItemKind::Edit,
                           text,
                           {},
                           false,
                           ComFont(),
                           QRect(100, 100, 120, 24),
                           ComTag(true, shrink, 1)},
                          {ItemCatalogue::kRecipientName,
                           QStringLiteral("收件人"),
                           ItemKind::Edit,
                           QStringLiteral("李"),
                           {},
                           false,
                           ComFont(),
                           QRect(100, 300, 120, 60),
                           ComTag(true, false, 2)}};
        const QList<PrintableItem> items = printableItemsFromEditors(editors);
        // Items come in index order and the address index is above the name's, so last() is the
        // address whose size was fitted.
        QCOMPARE(items.last().font.pointSize(), printedSize);
        QTemporaryDir dir;
        const QList<PdfWord> words =
            pdfWords(printPdf(buildWaybillReport(demoPaper(), items), dir.filePath(QStringLiteral("s.pdf"))));
        // The reference word is one character at 11 points.
        const QList<PdfWord> reference = findWords(words, QStringLiteral("李"));
        QCOMPARE(reference.size(), 1);
        double height = 0;
        // If several words start with the repeated pair the last one is kept; comparing heights as
        // a ratio makes the result independent of the face's own line height.
        for (const PdfWord& word : words)
            if (word.text.startsWith(QString(2, QChar(0x6536))))
                height = word.box.height();
        QVERIFY(height > 0);
        const double ratio = height / reference.first().box.height();
        // Example: a fitted size of 4 expects a ratio of 4 / 11 ≈ 0.364, accepted between 0.344
        // and 0.384.
        QVERIFY2(qAbs(ratio - printedSize / 11.0) < 0.02, qPrintable(QString::number(ratio)));
    }

    // A box that holds several lines shrinks its text only as far as the wrapped text needs,
    // never below 6 points: an 88-character address in the demo's address box (323 × 62) stays
    // readable, a short one keeps the set size, an endless one stops at 6 and is listed as
    // not fitting.
    void multiLineBoxShrinksToTheWrappedText_data()
    {
        QTest::addColumn<int>("characters");
        QTest::addColumn<int>("minSize");
        QTest::addColumn<int>("maxSize");
        QTest::addColumn<bool>("overflows");
        // The 88-character row fixes only the bounds 6 to 10 points, not the exact size the
        // wrapping arrives at.
        QTest::newRow("88 characters") << 88 << 6 << 10 << false;
        QTest::newRow("12 characters keep 11") << 12 << 11 << 11 << false;
        QTest::newRow("400 characters stop at 6") << 400 << 6 << 6 << true;
    }

    void multiLineBoxShrinksToTheWrappedText()
    {
        QFETCH(int, characters);
        QFETCH(int, minSize);
        QFETCH(int, maxSize);
        QFETCH(bool, overflows);
        const QString street = QStringLiteral("广东省深圳市南山区粤海街道科技园南区高新南七道数字技术园");
        QString text;
        // The street text is repeated and then cut, so the value holds exactly the requested
        // number of characters.
        while (text.size() < characters)
            text += street;
        text.truncate(characters);
        // The box size is the demo address box of 323 × 62 named in the comment above.
        const QRect box(84, 140, 323, 62);
        Editors editors;
        editors.values = {{ItemCatalogue::kRecipientAddress,
                           QStringLiteral("收件人地址"),
                           ItemKind::Edit,
                           text,
                           {},
                           false,
                           ComFont(QStringLiteral("宋体"), 11, false, false, false, ComFont::Alignment::Left),
                           box,
                           ComTag(true, true, 1)}};
        const QList<PrintableItem> items = printableItemsFromEditors(editors);
        // The only item carries the size the fitting chose.
        const int size = items.first().font.pointSize();
        QVERIFY2(size >= minSize && size <= maxSize, qPrintable(QString::number(size)));
        WaybillTemplate paper = demoPaper();
        // Zeroing both offsets makes box coordinates convert straight to paper millimetres, hence
        // the 0 passed to mmX and the bare px96 conversions below.
        paper.offsetLeft = Length::cm(0);
        paper.offsetTop = Length::cm(0);
        const WaybillReport report = buildWaybillReport(paper, items);
        // Overflow is read from the renderer, not from the fitted size: the 400-character row
        // reaches 6 points and still does not fit, so its PDF is not inspected.
        QCOMPARE(findTextOverflow(report.renderer()).size(), overflows ? 1 : 0);
        if (overflows)
            return;
        // On paper: several lines, every one inside the box, the whole text there.
        QTemporaryDir dir;
        const QList<PdfWord> words = pdfWords(printPdf(report, dir.filePath(QStringLiteral("m.pdf"))));
        QString printed;
        for (const PdfWord& word : words) {
            printed += word.text;
            // Here no 2-unit padding is assumed; words only need to lie inside the box, and
            // box.right() + 1 and box.bottom() + 1 turn QRect's inclusive right and bottom into
            // the box's far edges.
            QVERIFY(word.box.left() >= mmX(box.left(), 0) - kTolerance);
            QVERIFY(word.box.right() <= mmX(box.right() + 1, 0) + kTolerance);
            QVERIFY(word.box.top() >= Length::px96(box.top()).toMm() - kTolerance);
            QVERIFY(word.box.bottom() <= Length::px96(box.bottom() + 1).toMm() + kTolerance);
            // Glyphs of 5 points or more: a line of at least 5/72 inch.
            QVERIFY2(word.box.height() >= 5 * 25.4 / 72, qPrintable(QString::number(word.box.height())));
        }
        // Joining all words in reading order must give the text back unchanged, so wrapping lost
        // or reordered nothing.
        QCOMPARE(printed, text);
    }

    void offsetMovesEverything()
    {
        const QRect box(200, 100, 200, 30);
        QTemporaryDir dir;
        WaybillTemplate t = demoPaper();
        // The same item is printed twice into separate files, first with the default offsets of
        // -1.30 and -0.60 cm.
        const QRectF before =
            findWords(pdfWords(printPdf(buildWaybillReport(t, {item(QStringLiteral("13800138000"), box)}),
                                        dir.filePath(QStringLiteral("1.pdf")))),
                      QStringLiteral("13800138000"))
                .first()
                .box;
        // Three steps right and one down of the offset dialog: -1.00, -0.50.
        t.offsetLeft = Length::cm(-1.0);
        t.offsetTop = Length::cm(-0.5);
        const QRectF after =
            findWords(pdfWords(printPdf(buildWaybillReport(t, {item(QStringLiteral("13800138000"), box)}),
                                        dir.filePath(QStringLiteral("2.pdf")))),
                      QStringLiteral("13800138000"))
                .first()
                .box;
        // Going from -1.3 to -1.0 cm shifts everything 0.3 cm, that is 3 mm, right; -0.6 to -0.5
        // cm shifts it 1 mm down.
        QVERIFY(qAbs(after.left() - before.left() - 3.0) <= kTolerance);
        QVERIFY(qAbs(after.top() - before.top() - 1.0) <= kTolerance);
        // The first print also pins the absolute spot: box left 200 plus the 2-unit padding, at
        // mmX(202) with the default offset.
        QVERIFY(qAbs(before.left() - mmX(202)) <= kTolerance);
    }

    void printFlagZeroLeavesTheBoxEmpty()
    {
        PrintableItem hidden = item(QStringLiteral("不打印的备注"), QRect(100, 100, 200, 30));
        // The tag built from this number must keep the item off the paper, unlike the default tag
        // from item().
        hidden.tag = ComTag::fromNumber(101005);
        const PrintableItem shown = item(QStringLiteral("打印的备注"), QRect(100, 200, 200, 30));
        QTemporaryDir dir;
        const QString text = pdfText(printPdf(buildWaybillReport(demoPaper(), {hidden, shown}),
                                              dir.filePath(QStringLiteral("f.pdf"))));
        // The shown value is the tail of the hidden one, so this check would also pass if the
        // hidden item printed; the next check, on the hidden value's first characters, tells the
        // two apart.
        QVERIFY(text.contains(QStringLiteral("打印的备注")));
        QVERIFY(!text.contains(QStringLiteral("不打印")));
    }

    void textExtractsExactlyAsTyped()
    {
        const QStringList values{QStringLiteral("EM123456799CN"),
                                 QStringLiteral("0755-86001234"),
                                 QStringLiteral("广东省广州市天河区体育西路191号"),
                                 QStringLiteral("√"),
                                 QStringLiteral("2026-12-13"),
                                 QStringLiteral("壹佰贰拾叁元整"),
                                 QStringLiteral("寄件人手机日期"),
                                 QStringLiteral("收件人手写签名日")};
        // Every family the designer offers first: 宋体, 黑体, 楷体, 仿宋 in turn.
        const QStringList families = mappedFamilies();
        QList<PrintableItem> items;
        // Rows sit 55 units apart with boxes 40 high, so no boxes overlap: row i spans 30 + 55i to
        // 70 + 55i, the last, i = 7, from 415 to 455; i modulo the family count cycles through
        // whatever mappedFamilies returns.
        for (int i = 0; i < values.size(); ++i)
            items << item(values.at(i), QRect(100, 30 + 55 * i, 600, 40), ComFont::Alignment::Left, 12,
                          families.at(i % families.size()));
        QTemporaryDir dir;
        const QList<PdfWord> words =
            pdfWords(printPdf(buildWaybillReport(demoPaper(), items), dir.filePath(QStringLiteral("t.pdf"))));
        QStringList extracted;
        for (const PdfWord& word : words)
            extracted << word.text;
        // Comparing whole lists checks that each value extracts as one word with the same
        // characters and that words come back top to bottom.
        QCOMPARE(extracted, values);
    }

    void longTextWrapsInsideItsBox()
    {
        const QRect box(100, 100, 120, 60);
        const QString text = QStringLiteral("广东省广州市天河区体育西路一百九十一号中石化大厦");
        QTemporaryDir dir;
        const QList<PdfWord> words = pdfWords(printPdf(buildWaybillReport(demoPaper(), {item(text, box)}),
                                                       dir.filePath(QStringLiteral("w.pdf"))));
        // The address cannot fit one line of this 120-unit box, so the wrapped text must give at
        // least two words.
        QVERIFY(words.size() >= 2);
        QString joined;
        for (const PdfWord& word : words) {
            joined += word.text;
            // Unlike the multi-line fitting test, this one keeps the 2-unit padding on both sides
            // as the bounds.
            QVERIFY(word.box.left() >= mmX(box.left() + 2) - kTolerance);
            QVERIFY(word.box.right() <= mmX(box.left() + box.width() - 2) + kTolerance);
        }
        // Only the first 10 characters are compared with the start of the text, so a tail cut off
        // by the box height does not fail the test.
        QVERIFY(text.startsWith(joined.left(10)));
    }

    void fontNamesMapToInstalledFaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("face");
        QTest::newRow("宋体") << QStringLiteral("宋体") << QStringLiteral("AR PL UMing");
        QTest::newRow("新宋体") << QStringLiteral("新宋体") << QStringLiteral("AR PL UMing");
        QTest::newRow("黑体") << QStringLiteral("黑体") << QStringLiteral("WenQuanYi Zen Hei");
        QTest::newRow("楷体") << QStringLiteral("楷体") << QStringLiteral("AR PL UKai");
        QTest::newRow("仿宋") << QStringLiteral("仿宋") << QStringLiteral("AR PL UMing");
        // A name with no mapping falls back to the same face as the first row.
        QTest::newRow("unknown") << QStringLiteral("不存在的字体") << QStringLiteral("AR PL UMing");
    }

    void fontNamesMapToInstalledFaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, face);
        // QFontInfo reports the face actually resolved, not the requested name; startsWith accepts
        // a family string that carries more after the face name.
        const QFontInfo info(reportFont({name, 11, false, false, false}));
        QVERIFY2(info.family().startsWith(face), qPrintable(info.family()));
    }

    void editorsGiveTheirValues()
    {
        Editors editors;
        const QRect box(10, 10, 120, 20);
        const ComTag shrink(true, true, 1);
        const ComFont right(QStringLiteral("宋体"), 11, true, false, false, ComFont::Alignment::Right);
        // The editors are given out of index order and mix kinds; each uses the same bold,
        // right-aligned font and box, and all but the combo box carry the shrink tag.
        editors.values = {
            {ItemCatalogue::kFirstTickBox,
             QStringLiteral("勾选01"),
             ItemKind::CheckBox,
             {},
             {},
             true,
             right,
             box,
             shrink},
            {ItemCatalogue::kRecipientAddress,
             QStringLiteral("收件人地址"),
             ItemKind::Edit,
             QString(20, QChar(0x6536)),
             {},
             false,
             right,
             box,
             shrink},
            {ItemCatalogue::kCalendar,
             QStringLiteral("日历表选择器▼"),
             ItemKind::DateTimePicker,
             {},
             QDate(2026, 3, 5),
             false,
             right,
             box,
             shrink},
            {ItemCatalogue::kGoods,
             QStringLiteral("物品内容▼"),
             ItemKind::ComboBox,
             QString(8, QChar(0x6536)),
             {},
             false,
             right,
             box,
             ComTag(true, false, 2)},
            {ItemCatalogue::kFirstTickBox + 1,
             QStringLiteral("勾选02"),
             ItemKind::CheckBox,
             {},
             {},
             false,
             right,
             box,
             shrink},
        };
        const QList<PrintableItem> items = printableItemsFromEditors(editors);
        // All five editors come back, including the unchecked tick box.
        QCOMPARE(items.size(), 5);
        // In item-index order.
        QCOMPARE(items.at(0).index, ItemCatalogue::kRecipientAddress);
        QCOMPARE(items.at(0).font.pointSize(), 4); // fitted
        QCOMPARE(items.at(0).font.alignment(), ComFont::Alignment::Right);
        QVERIFY(items.at(0).font.bold());
        QCOMPARE(items.at(1).index, ItemCatalogue::kGoods);
        QCOMPARE(items.at(1).font.pointSize(), 11); // no shrink flag
        // The combo box's value prints left-aligned although its editor's font is right-aligned;
        // the date below does the same.
        QCOMPARE(items.at(1).font.alignment(), ComFont::Alignment::Left);
        // A picker's date is written as a year-month-day string joined by dashes.
        QCOMPARE(items.at(2).value, QStringLiteral("2026-03-05"));
        QCOMPARE(items.at(2).font.alignment(), ComFont::Alignment::Left);
        // A checked tick box prints a tick mark and keeps size 11 despite its shrink tag.
        QCOMPARE(items.at(3).value, QStringLiteral("√"));
        QCOMPARE(items.at(3).font.pointSize(), 11); // tick boxes keep the plain size
        // An unchecked tick box stays an item with an empty value.
        QCOMPARE(items.at(4).value, QString());
    }

    // One row per database engine listed by addEngineRows.
    void savedWaybillReprints_data() { addEngineRows(); }

    void savedWaybillReprints()
    {
        QFETCH(int, engine);
        // Each row gets a fresh scratch database on its engine, set up with the item catalogue by
        // catalogueDatabase.
        ScratchDatabase scratch{Engine(engine)};
        auto db = catalogueDatabase(scratch);
        // The template row is stored before any placement is written under its name.
        TemplateStore(*db).insert(demoPaper());
        const QList<CatalogueItem> catalogue = loadItemCatalogue(*db);
        PlacementStore placements(*db);
        // Writes a placement under the template, keyed by the catalogue's item name at that index;
        // shown defaults to true.
        const auto place = [&](int index, const QRect& box, ComFont font, ComTag tag, bool shown = true) {
            placements.writePlacement(QStringLiteral("中通"), catalogue.at(index).name,
                                      {font, box, tag, shown});
        };
        const ComFont centred(QStringLiteral("黑体"), 11, false, false, false, ComFont::Alignment::Center);
        place(ItemCatalogue::kRecipientName, QRect(100, 50, 200, 30), centred, ComTag(true, true, 1));
        place(ItemCatalogue::kRecipientAddress, QRect(100, 90, 120, 30), ComFont(), ComTag(true, true, 2));
        place(ItemCatalogue::kCalendar, QRect(100, 130, 200, 30), ComFont(), ComTag(true, true, 3));
        place(ItemCatalogue::kFirstTickBox, QRect(100, 170, 30, 30), ComFont(), ComTag(true, true, 4));
        place(ItemCatalogue::kFirstTickBox + 1, QRect(140, 170, 30, 30), ComFont(), ComTag(true, true, 5));
        // The waybill number is placed but not shown, so it must drop out of the printable items.
        place(ItemCatalogue::kWaybillNumber, QRect(100, 210, 200, 30), ComFont(), ComTag(true, true, 6),
              false);
        // This tag, built from a number, keeps goods among the items but off the paper, as the
        // later checks show.
        place(ItemCatalogue::kGoods, QRect(100, 250, 200, 30), ComFont(), ComTag::fromNumber(101007));
        // A picker icon row is written to the same store; it must not become a printable item.
        placements.writePickerIcon(QStringLiteral("中通"), PlacementStore::kSenderPickerIconRow,
                                   QRect(1, 1, 20, 20));

        WaybillRecord waybill;
        waybill.setTemplateName(QStringLiteral("中通"));
        waybill.setItemValue(ItemCatalogue::kRecipientName, QStringLiteral("李四"));
        waybill.setItemValue(ItemCatalogue::kRecipientAddress, QString(8, QChar(0x6536)));
        waybill.setItemValue(ItemCatalogue::kCalendar, QDate(2026, 12, 13));
        // Only the first tick box is set; the second, placed but unset, gives an empty value.
        waybill.setItemValue(ItemCatalogue::kFirstTickBox, true);
        waybill.setItemValue(ItemCatalogue::kWaybillNumber, QStringLiteral("EM1"));
        waybill.setItemValue(ItemCatalogue::kGoods, QStringLiteral("文件"));
        // The insert runs inside a Transaction that is committed before the builder reads the
        // waybill back.
        Transaction transaction(*db);
        const int serial = WaybillStore(*db).insert(waybill);
        transaction.commit();

        const WaybillReportBuilder builder(*db);
        const auto saved = WaybillStore(*db).read(serial);
        QVERIFY(saved.has_value());
        // printableItems combines the saved record's values with the template's placements.
        const QList<PrintableItem> items = builder.printableItems(*saved);
        QStringList values;
        for (const PrintableItem& i : items)
            values << i.value;
        // Placed items only, in index order; the number is not shown, the icon row not an item.
        QCOMPARE(values,
                 (QStringList{QStringLiteral("李四"), QString(8, QChar(0x6536)), QStringLiteral("文件"),
                              QStringLiteral("2026-12-13"), QStringLiteral("√"), QString()}));
        QCOMPARE(items.at(0).font.alignment(), ComFont::Alignment::Center);
        QCOMPARE(items.at(1).font.pointSize(), 10); // fitted: 16 bytes in 120 units

        QString error;
        // buildSaved reads the waybill by serial and lays it out; on failure it returns no value
        // and fills error.
        const auto report = builder.buildSaved(serial, &error);
        QVERIFY2(report.has_value(), qPrintable(error));
        QTemporaryDir dir;
        const QString text = pdfText(printPdf(*report, dir.filePath(QStringLiteral("r.pdf"))));
        QVERIFY(text.contains(QStringLiteral("李四")));
        QVERIFY(text.contains(QStringLiteral("2026-12-13")));
        QVERIFY(text.contains(QStringLiteral("√")));
        QVERIFY(!text.contains(QStringLiteral("EM1")));
        QVERIFY(!text.contains(QStringLiteral("文件"))); // print flag 0

        // Only one waybill was inserted, so serial + 1 is unknown and the message names that
        // serial.
        QVERIFY(!builder.buildSaved(serial + 1, &error).has_value());
        QCOMPARE(error, QStringLiteral("流水号【%1】的快递单不存在").arg(serial + 1));
    }

    void missingTemplateIsRefused_data() { addEngineRows(); }

    void missingTemplateIsRefused()
    {
        QFETCH(int, engine);
        ScratchDatabase scratch{Engine(engine)};
        auto db = catalogueDatabase(scratch);
        QString error;
        // An unknown template gives no report and an error that names the template.
        QVERIFY(!WaybillReportBuilder(*db).build(QStringLiteral("没有的模板"), {}, &error).has_value());
        QCOMPARE(error, QStringLiteral("快递模板【没有的模板】不存在"));
    }

    void overflowListsTheItemsThatDoNotFit()
    {
        // 60 characters in a 120 × 20 box with no shrink flag cannot fit; the two-character name
        // can.
        PrintableItem address = item(QString(60, QChar(0x6536)), QRect(100, 100, 120, 20));
        address.name = QStringLiteral("收件人地址");
        PrintableItem name = item(QStringLiteral("李四"), QRect(100, 200, 120, 20));
        name.name = QStringLiteral("收件人");
        // A copy of the overflowing address with printing turned off is not listed, so only
        // printed items are checked for overflow.
        PrintableItem hidden = address;
        hidden.name = QStringLiteral("备注");
        hidden.tag.setPrinted(false);
        const WaybillReport report = buildWaybillReport(demoPaper(), {address, name, hidden});
        const QList<TextOverflow> overflow = findTextOverflow(report.renderer());
        QCOMPARE(overflow.size(), 1);
        QCOMPARE(overflow.first().name, QStringLiteral("收件人地址"));
    }
};

// QTEST_MAIN creates a GUI application object, which font lookup and PDF painting need.
QTEST_MAIN(TestWaybillReport)
#include "tst_waybill_report.moc"
