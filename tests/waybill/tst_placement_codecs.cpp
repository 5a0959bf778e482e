/*
 * Checks the text and number codecs for placing a waybill item: ComFont's fixed-width text of font
 * family, point size, style set and alignment, and ComTag's number that packs a printed flag, a
 * shrink-to-fit flag and a tab order. Field widths are counted in GBK bytes, so Chinese text fills
 * a field with fewer characters. Writing must give the exact text and number, reading must give
 * back what was written, and reading odd or short input must fall back to defaults instead of
 * failing. ItemPlacement::defaults ties both together with a default box.
 */
#include "common/gbk.h"
#include "waybill/com_font.h"
#include "waybill/com_tag.h"
#include "waybill/item_placement.h"

#include <QtTest>

using namespace parvel;

// Needed so ComFont and its Alignment can be columns of the test data.
Q_DECLARE_METATYPE(parvel::ComFont)
Q_DECLARE_METATYPE(parvel::ComFont::Alignment)

namespace {

// Pads text with spaces to 40 bytes in GBK: "宋体" is 4 bytes, so 36 spaces follow; "11" gets 38.
QString field(const QString& text)
{
    return text + QString(40 - gbk::byteLength(text), QLatin1Char(' '));
}

} // namespace

class TestPlacementCodecs : public QObject
{
    Q_OBJECT

private slots:
    void comFontText_data();
    void comFontText();
    void comFontRoundTrip_data();
    void comFontRoundTrip();
    void comFontReaderIsLenient_data();
    void comFontReaderIsLenient();
    void comTag_data();
    void comTag();
    void comTagReadsAnyNumber_data();
    void comTagReadsAnyNumber();
    void placementDefaults();
};

void TestPlacementCodecs::comFontText_data()
{
    QTest::addColumn<ComFont>("font");
    QTest::addColumn<QString>("text");
    // Four 40-byte fields in order: family, point size, styles in brackets, alignment name; the
    // default is 宋体, 11, no styles, left.
    QTest::newRow("default") << ComFont()
                             << field("宋体") + field("11") + field("[]") + field("taLeftJustify");
    // Styles are listed in the order bold, italic, underline, for those that are set.
    QTest::newRow("bold underlined") << ComFont("宋体", 11, true, false, true)
                                     << field("宋体") + field("11") + field("[fsBold,fsUnderline]") +
                                            field("taLeftJustify");
    QTest::newRow("all styles centred")
        << ComFont("Arial", 9, true, true, true, ComFont::Alignment::Center)
        << field("Arial") + field("9") + field("[fsBold,fsItalic,fsUnderline]") + field("taCenter");
    QTest::newRow("italic right") << ComFont("黑体", 16, false, true, false, ComFont::Alignment::Right)
                                  << field("黑体") + field("16") + field("[fsItalic]") +
                                         field("taRightJustify");
}

void TestPlacementCodecs::comFontText()
{
    QFETCH(ComFont, font);
    QFETCH(QString, text);
    QCOMPARE(font.text(), text);
    // 160 bytes in the code page the fields are counted in.
    QCOMPARE(gbk::byteLength(font.text()), 160);
}

void TestPlacementCodecs::comFontRoundTrip_data()
{
    QTest::addColumn<ComFont>("font");
    QTest::newRow("default") << ComFont();
    // "微软雅黑" is 8 bytes in GBK, so its field is 36 characters long, and parse must count bytes,
    // not characters, to find the next field.
    QTest::newRow("chinese name shortens the text")
        << ComFont("微软雅黑", 12, true, false, false, ComFont::Alignment::Center);
    // The name is 39 bytes, leaving one space of padding.
    QTest::newRow("long latin name") << ComFont("Noto Sans CJK SC Medium Condensed Extra", 72, false, true,
                                                true, ComFont::Alignment::Right);
    QTest::newRow("underline only") << ComFont("宋体", 8, false, false, true);
}

void TestPlacementCodecs::comFontRoundTrip()
{
    QFETCH(ComFont, font);
    QCOMPARE(ComFont::parse(font.text()), font);
}

void TestPlacementCodecs::comFontReaderIsLenient_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<ComFont::Alignment>("alignment");
    // Empty text gives the default font.
    QTest::newRow("empty: the picker-icon rows")
        << ""
        << "宋体" << 11 << false << false << false << ComFont::Alignment::Left;
    QTest::newRow("styles in any order")
        << field("Arial") + field("10") + field("[fsUnderline,fsBold]") + field("taCenter") << "Arial" << 10
        << true << false << true << ComFont::Alignment::Center;
    QTest::newRow("unknown alignment is left")
        << field("Arial") + field("10") + field("[]") + field("taJustify") << "Arial" << 10 << false << false
        << false << ComFont::Alignment::Left;
    // "tacenter" differs only in case and still reads as left.
    QTest::newRow("alignment compared exactly")
        << field("Arial") + field("10") + field("[]") + field("tacenter") << "Arial" << 10 << false << false
        << false << ComFont::Alignment::Left;
    QTest::newRow("size not a number keeps 11")
        << field("Arial") + field("big") + field("[fsItalic]") + field("taRightJustify") << "Arial" << 11
        << false << true << false << ComFont::Alignment::Right;
    // Text too short to hold the later fields gives the family and defaults for the rest.
    QTest::newRow("short text") << QString("楷体") << "楷体" << 11 << false << false << false
                                << ComFont::Alignment::Left;
}

void TestPlacementCodecs::comFontReaderIsLenient()
{
    QFETCH(QString, text);
    const ComFont font = ComFont::parse(text);
    QTEST(font.family(), "family");
    QTEST(font.pointSize(), "size");
    QTEST(font.bold(), "bold");
    QTEST(font.italic(), "italic");
    QTEST(font.underline(), "underline");
    QTEST(font.alignment(), "alignment");
}

void TestPlacementCodecs::comTag_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<int>("tabOrder");
    // Six digits: a leading 1, the printed flag, the shrink flag and a three-digit tab order, so
    // 110007 is printed, not shrunk, tab 7.
    QTest::newRow("printed, tab 7") << 110007 << true << false << 7;
    QTest::newRow("default") << 111000 << true << true << 0;
    QTest::newRow("screen only, shrunk") << 101042 << false << true << 42;
    QTest::newRow("neither, last tab") << 100999 << false << false << 999;
}

void TestPlacementCodecs::comTag()
{
    QFETCH(int, number);
    QFETCH(bool, printed);
    QFETCH(bool, shrink);
    QFETCH(int, tabOrder);
    const ComTag tag = ComTag::fromNumber(number);
    QCOMPARE(tag.printed(), printed);
    QCOMPARE(tag.shrinkToFit(), shrink);
    QCOMPARE(tag.tabOrder(), tabOrder);
    // Writing the three values must give the same number back.
    QCOMPARE(ComTag(printed, shrink, tabOrder).toNumber(), number);
}

void TestPlacementCodecs::comTagReadsAnyNumber_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<int>("tabOrder");
    QTest::newRow("zero") << 0 << false << false << 0;
    // Numbers without the six-digit form still read: 11 reads as printed, not shrunk, tab order
    // 11.
    QTest::newRow("two digits") << 11 << true << false << 11;
    // A flag reads as set only when its digit is 1, so the 2 and the 5 here read as false.
    QTest::newRow("flag digits other than 1") << 125003 << false << false << 3;
}

void TestPlacementCodecs::comTagReadsAnyNumber()
{
    QFETCH(int, number);
    const ComTag tag = ComTag::fromNumber(number);
    QTEST(tag.printed(), "printed");
    QTEST(tag.shrinkToFit(), "shrink");
    QTEST(tag.tabOrder(), "tabOrder");
}

void TestPlacementCodecs::placementDefaults()
{
    const ItemPlacement p = ItemPlacement::defaults();
    QCOMPARE(p.font.family(), QString("宋体"));
    QCOMPARE(p.font.pointSize(), 11);
    QVERIFY(!p.font.bold() && !p.font.italic() && !p.font.underline());
    QCOMPARE(p.font.alignment(), ComFont::Alignment::Left);
    // The default box sits at 200,200 and is 120 by 20; the default tag is printed and shrunk with
    // tab 0, and the item is not shown.
    QCOMPARE(p.box, QRect(200, 200, 120, 20));
    QCOMPARE(p.tag.toNumber(), 111000);
    QVERIFY(!p.shown);
    // A tab order out of range keeps the flag digits in place.
    QCOMPARE(ComTag(true, false, 1500).toNumber(), 110999);
    // The box is in pixels: 120 px at 96 per inch is 120 × 2.54 / 96 = 3.175 cm.
    QVERIFY(p.width().fuzzyEquals(Length::cm(120 * 2.54 / 96)));
}

QTEST_GUILESS_MAIN(TestPlacementCodecs)
#include "tst_placement_codecs.moc"
