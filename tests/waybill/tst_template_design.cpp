/*
 * Tests the non-widget parts of the waybill template designer: TemplateDesign's load and save of a
 * template's items, ItemFormatRules' mapping between the format controls and ComTag and ComFont,
 * DesignerRules' font-list, spin and splitter arithmetic, and the CalibrationPage layout. The
 * database cases run once per engine on a DesignFixture, a catalogue database holding the one
 * template kTemplate. load gives one DesignItem per catalogue item, followed by the two picker
 * icons. save writes a row for all of them plus one operation-log row, and leaves every row as it
 * was when any write fails. The remaining cases call pure functions on QTest data rows.
 */
#include "db/sql_values.h"
#include "engine_rows.h"
#include "shell/operation_log.h"
#include "waybill/calibration_page.h"
#include "waybill/com_font.h"
#include "waybill/designer_rules.h"
#include "waybill/item_catalogue.h"
#include "waybill/item_format.h"
#include "waybill/placement_store.h"
#include "waybill/template_design.h"
#include "waybill_fixture.h"

#include <QtTest>

// Lets ItemFormat values serve as QTest data columns in changedControlsCarryToOtherBoxes_data.
Q_DECLARE_METATYPE(parvel::ItemFormat)

using namespace parvel;
using namespace parvel::test;

namespace {

// The apostrophe in the name means every query on it works only with bound parameters.
const QString kTemplate = QStringLiteral("顺丰'模板");

// Returns the item by reference so a test can edit the list entry in place; an unknown name aborts
// the whole run through qFatal instead of returning.
DesignItem& named(QList<DesignItem>& items, const QString& name)
{
    for (DesignItem& item : items)
        if (item.name == name)
            return item;
    qFatal("no item %s", qPrintable(name));
}

// A catalogue database with the template kTemplate on one engine.
struct DesignFixture
{
    // scratch is declared before db, so it is built first and catalogueDatabase can use it, and db
    // is destroyed before scratch.
    explicit DesignFixture(int engine) : scratch(Engine(engine)), db(catalogueDatabase(scratch))
    {
        insertTemplate(*db, kTemplate);
    }

    ScratchDatabase scratch;
    std::unique_ptr<Database> db;
};

} // namespace

class TestTemplateDesign : public QObject
{
    Q_OBJECT

private slots:
    void itemWithoutRowGetsTheDefaults_data() { addEngineRows(); }
    void itemWithoutRowGetsTheDefaults();
    void formatControlsGiveComTagAndComFont_data() { addEngineRows(); }
    void formatControlsGiveComTagAndComFont();
    void formatReadsBack_data();
    void formatReadsBack();
    void badTabOrderKeepsTheTag();
    void changedControlsCarryToOtherBoxes_data();
    void changedControlsCarryToOtherBoxes();
    void fontChooserListsTheTemplatesFontsFirst();
    void saveWritesEveryCatalogueItemTheIconsAndTheLog_data() { addEngineRows(); }
    void saveWritesEveryCatalogueItemTheIconsAndTheLog();
    void removedItemIsStoredNotShown_data() { addEngineRows(); }
    void removedItemIsStoredNotShown();
    void failingSaveRollsBackEveryRow_data() { addEngineRows(); }
    void failingSaveRollsBackEveryRow();
    void spinSteps_data();
    void spinSteps();
    void splitterBounds_data();
    void splitterBounds();
    void calibrationPageShowsTickedBoxesWithOutlines();
};

void TestTemplateDesign::itemWithoutRowGetsTheDefaults()
{
    QFETCH(int, engine);
    DesignFixture fixture(engine);
    const std::unique_ptr<Database>& db = fixture.db;
    const QList<DesignItem> items = TemplateDesign::load(*db, kTemplate);
    // kItemCount catalogue items plus the two picker icons.
    QCOMPARE(items.size(), ItemCatalogue::kItemCount + 2);
    const QList<CatalogueItem> catalogue = loadItemCatalogue(*db);
    for (int i = 0; i < catalogue.size(); ++i) {
        const DesignItem& item = items.at(i);
        QCOMPARE(item.name, catalogue.at(i).name);
        QCOMPARE(item.text, catalogue.at(i).name);
        QVERIFY(!item.visible);
        // An item without a row takes these defaults: hidden, box at 200,200 sized 120x20, 宋体 at
        // 11 points, and tag 111000 (printed, shrink on, tab 000).
        QCOMPARE(item.box, QRect(200, 200, 120, 20));
        QCOMPARE(item.font.family, QString("宋体"));
        QCOMPARE(item.font.pointSize, 11.0);
        QCOMPARE(ItemFormatRules::tag(item), 111000);
    }
    // The icon items follow the catalogue items, 点击收件人 first and 点击寄件人 last, and the first is not
    // removable.
    QCOMPARE(items.at(catalogue.size()).name, QString("点击收件人"));
    QCOMPARE(items.at(catalogue.size()).box, TemplateDesign::kSenderIconDefault);
    QVERIFY(!items.at(catalogue.size()).removable);
    QCOMPARE(items.last().name, QString("点击寄件人"));
}

void TestTemplateDesign::formatControlsGiveComTagAndComFont()
{
    QFETCH(int, engine);
    DesignFixture fixture(engine);
    const std::unique_ptr<Database>& db = fixture.db;
    QList<DesignItem> items = TemplateDesign::load(*db, kTemplate);
    const QString name = loadItemCatalogue(*db).at(ItemCatalogue::kRecipientAddress).name;
    DesignItem& box = named(items, name);
    box.visible = true;
    ItemFormat format;
    format.bold = true;
    format.underline = true;
    format.alignLeft = false;
    format.alignCenter = true;
    format.printed = false;
    format.shrinkToFit = true;
    format.tabOrder = "12";
    // Assigning write's result through the reference updates the entry in items, which save then
    // reads.
    box = ItemFormatRules::write(box, format);
    // Print off puts 0 in the second digit, shrink on puts 1 in the third, and tab order "12"
    // fills the last three as 012, giving 101012.
    QCOMPARE(ItemFormatRules::tag(box), 101012);
    QVERIFY(TemplateDesign::save(*db, kTemplate, items, "00000"));

    const QString stored =
        db->scalar("SELECT ComFont FROM ReportSub WHERE FullName=? AND ItemName=?", {kTemplate, name})
            .toString();
    QCOMPARE(stored.size(), ComFont::kTextWidth - 2); // 宋体 takes two bytes per character
    // Each ComFont field is 40 characters wide. The first field is two shorter because each of the
    // two CJK characters of 宋体 counts as two bytes, so the size field starts at 38, the style
    // field at 78 and the alignment field at 118.
    QCOMPARE(stored.left(40 - 2).trimmed(), QString("宋体"));
    QCOMPARE(stored.mid(38, 40).trimmed(), QString("11"));
    QCOMPARE(stored.mid(78, 40).trimmed(), QString("[fsBold,fsUnderline]"));
    QCOMPARE(stored.mid(118, 40).trimmed(), QString("taCenter"));
    QCOMPARE(
        db->scalar("SELECT ComTag FROM ReportSub WHERE FullName=? AND ItemName=?", {kTemplate, name}).toInt(),
        101012);
    // PlacementStore parses the same stored tag back into its printed, shrink and tab-order parts.
    const ItemPlacement back = PlacementStore(*db).readItemPlacement(kTemplate, name);
    QVERIFY(!back.tag.printed());
    QVERIFY(back.tag.shrinkToFit());
    QCOMPARE(back.tag.tabOrder(), 12);
}

void TestTemplateDesign::formatReadsBack_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<bool>("shrink");
    QTest::addColumn<QString>("tabOrder");
    // In six-digit tags the second digit is printed, the third shrink and the last three the tab
    // order. Shorter tags read any missing flag digit as off and give tab "0" when there are no
    // tab digits: 110 gives printed on and shrink off, and 1 gives both off.
    QTest::newRow("default") << 111000 << true << true << "000";
    QTest::newRow("print off, shrink on, 12") << 101012 << false << true << "012";
    QTest::newRow("print on, shrink off, 7") << 110007 << true << false << "007";
    QTest::newRow("short number") << 1 << false << false << "0";
    QTest::newRow("no tab digits") << 110 << true << false << "0";
}

void TestTemplateDesign::formatReadsBack()
{
    QFETCH(int, tag);
    QFETCH(bool, printed);
    QFETCH(bool, shrink);
    QFETCH(QString, tabOrder);
    DesignItem box;
    // Style and alignment come from the box's font and align, not from the tag, so italic and
    // right must survive any tag.
    box.font.italic = true;
    box.align = ReportElement::Align::Right;
    ItemFormatRules::setTag(box, tag);
    const ItemFormat format = ItemFormatRules::read(box);
    QCOMPARE(format.printed, printed);
    QCOMPARE(format.shrinkToFit, shrink);
    QCOMPARE(format.tabOrder, tabOrder);
    QVERIFY(format.italic && !format.bold && !format.underline);
    QVERIFY(format.alignRight && !format.alignLeft && !format.alignCenter);
    // Writing the controls back as read gives the box again (for tags in the three-digit form).
    if (QString::number(tag).size() == 6)
        QCOMPARE(ItemFormatRules::write(box, format), box);
}

void TestTemplateDesign::badTabOrderKeepsTheTag()
{
    DesignItem box;
    ItemFormatRules::setTag(box, 110007);
    ItemFormat format = ItemFormatRules::read(box);
    format.alignLeft = false;
    format.alignRight = true;
    format.alignCenter = true; // right wins over centre
    // "1000" does not fit the three tab digits, so write leaves the whole tag at 110007 while
    // still applying the alignment.
    format.tabOrder = "1000";
    const DesignItem written = ItemFormatRules::write(box, format);
    QCOMPARE(ItemFormatRules::tag(written), 110007);
    QCOMPARE(written.align, ReportElement::Align::Right);
}

namespace {

// The list entry's box as the controls read it: plain, left, printed, shrink on, tab 3.
ItemFormat entryFormat()
{
    ItemFormat format;
    format.tabOrder = "3";
    return format;
}

// Another selected box: bold, right, not printed, shrink off, tab 9.
ItemFormat otherFormat()
{
    ItemFormat format;
    format.bold = true;
    format.alignLeft = false;
    format.alignRight = true;
    format.printed = false;
    format.shrinkToFit = false;
    format.tabOrder = "9";
    return format;
}

} // namespace

void TestTemplateDesign::changedControlsCarryToOtherBoxes_data()
{
    QTest::addColumn<ItemFormat>("after");
    QTest::addColumn<ItemFormat>("expected");
    // after is the entry's format with one change; expected is the other box's format with the
    // same change, which carried must produce.
    auto addRow = [](const char* name, auto changeEntry, auto changeOther) {
        ItemFormat after = entryFormat();
        changeEntry(after);
        ItemFormat expected = otherFormat();
        changeOther(expected);
        QTest::newRow(name) << after << expected;
    };
    addRow(
        "underline on", [](ItemFormat& f) { f.underline = true; }, [](ItemFormat& f) { f.underline = true; });
    // Centre replaces the other box's right alignment, not only the entry's left.
    addRow(
        "centre",
        [](ItemFormat& f) {
            f.alignLeft = false;
            f.alignCenter = true;
        },
        [](ItemFormat& f) {
            f.alignRight = false;
            f.alignCenter = true;
        });
    // Shrink is already off in otherFormat, so only the italic change shows in expected.
    addRow(
        "italic on, shrink off",
        [](ItemFormat& f) {
            f.shrinkToFit = false;
            f.italic = true;
        },
        [](ItemFormat& f) { f.italic = true; });
    // A changed tab order is not carried, so the other box keeps its tab 9.
    addRow(
        "tab order stays", [](ItemFormat& f) { f.tabOrder = "12"; }, [](ItemFormat&) {});
}

void TestTemplateDesign::changedControlsCarryToOtherBoxes()
{
    QFETCH(ItemFormat, after);
    QFETCH(ItemFormat, expected);
    // carried compares the entry's format before and after the edit and applies the changed fields
    // to the other box's format.
    QCOMPARE(ItemFormatRules::carried(entryFormat(), after, otherFormat()), expected);
}

void TestTemplateDesign::fontChooserListsTheTemplatesFontsFirst()
{
    // fontsByUse lists each name once, ordered by count with the most used first (楷体 three times,
    // 黑体 twice, Arial once), and drops empty names.
    const QStringList byUse =
        DesignerRules::fontsByUse({"黑体", "楷体", "", "楷体", "Arial", "黑体", "楷体"});
    QCOMPARE(byUse, (QStringList{"楷体", "黑体", "Arial"}));
    // The names users know lead; faces whose PDF text extracts wrongly are not offered.
    QCOMPARE(DesignerRules::fontChoices(byUse, {"Arial", "DejaVu Sans", "Noto Serif CJK SC", "楷体"}),
             (QStringList{"宋体", "黑体", "楷体", "仿宋", "Arial", "DejaVu Sans"}));
    // The four CJK names always lead, then the used fonts, then installed fonts not yet listed, so
    // Courier precedes DejaVu Sans. No name appears twice, and the Noto and Source Han faces are
    // dropped in both cases.
    QCOMPARE(
        DesignerRules::fontChoices({"Noto Sans CJK SC", "Courier"},
                                   {"DejaVu Sans", "Noto Sans Mono CJK SC", "宋体", "Source Han Serif SC"}),
        (QStringList{"宋体", "黑体", "楷体", "仿宋", "Courier", "DejaVu Sans"}));
}

void TestTemplateDesign::saveWritesEveryCatalogueItemTheIconsAndTheLog()
{
    QFETCH(int, engine);
    DesignFixture fixture(engine);
    const std::unique_ptr<Database>& db = fixture.db;
    // A second template with one row checks that save touches only kTemplate's rows.
    insertTemplate(*db, "其它");
    PlacementStore(*db).writePlacement("其它", "x", ItemPlacement::defaults());
    QList<DesignItem> items = TemplateDesign::load(*db, kTemplate);
    // Together with the two icons, this item makes three shown rows.
    items[3].visible = true;
    items[3].box = QRect(45, 35, 100, 22);
    named(items, TemplateDesign::kRecipientIcon).box = QRect(300, 60, 24, 24);
    QVERIFY(TemplateDesign::save(*db, kTemplate, items, "00000"));

    // save writes a row for every item, shown or not, and for both icons.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub WHERE FullName=?", {kTemplate}),
             ItemCatalogue::kItemCount + 2);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub WHERE FullName=? AND Show=?", {kTemplate, true}), 3);
    // The box set on kRecipientIcon is read back from the 点击寄件人 row.
    QCOMPARE(PlacementStore(*db).readPickerIcon(kTemplate, "点击寄件人"),
             std::optional<QRect>(QRect(300, 60, 24, 24)));
    QCOMPARE(
        db->scalar("SELECT ComFont FROM ReportSub WHERE FullName=? AND ItemName=?", {kTemplate, "点击寄件人"})
            .toString(),
        QString());
    // Another template's rows are left alone.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub WHERE FullName=?", {"其它"}), 1);
    // One log row records the save, matched by the heading, the window title, the template name
    // and the code passed as save's last argument.
    QCOMPARE(count(*db,
                   "SELECT COUNT(*) FROM CaZuLog WHERE HeadName=? AND BillName=? AND Val1=? AND CZFLCode=?",
                   {"基本", "快递单设计调整", kTemplate, "00000"}),
             1);
    // Loading again gives what was saved.
    const QList<DesignItem> again = TemplateDesign::load(*db, kTemplate);
    QCOMPARE(again.at(3).box, QRect(45, 35, 100, 22));
    QVERIFY(again.at(3).visible);
    // Equality of the whole list shows that load and save round-trip every field of every item.
    QCOMPARE(again, items);
}

void TestTemplateDesign::removedItemIsStoredNotShown()
{
    QFETCH(int, engine);
    DesignFixture fixture(engine);
    const std::unique_ptr<Database>& db = fixture.db;
    QList<DesignItem> items = TemplateDesign::load(*db, kTemplate);
    items[0].visible = true;
    items[1].visible = true;
    QVERIFY(TemplateDesign::save(*db, kTemplate, items, "00000"));
    // Unticking keeps the row but stores it as not shown, so the row count is unchanged.
    items[1].visible = false;
    QVERIFY(TemplateDesign::save(*db, kTemplate, items, "00000"));
    QVERIFY(!PlacementStore(*db).readItemPlacement(kTemplate, items[1].name).shown);
    QVERIFY(PlacementStore(*db).readItemPlacement(kTemplate, items[0].name).shown);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub WHERE FullName=?", {kTemplate}),
             ItemCatalogue::kItemCount + 2);
}

void TestTemplateDesign::failingSaveRollsBackEveryRow()
{
    QFETCH(int, engine);
    DesignFixture fixture(engine);
    const std::unique_ptr<Database>& db = fixture.db;
    QList<DesignItem> items = TemplateDesign::load(*db, kTemplate);
    items[0].visible = true;
    QVERIFY(TemplateDesign::save(*db, kTemplate, items, "00000"));
    // A snapshot of the template's rows, compared after the failed save.
    const QStringList before = placementRows(*db, kTemplate);
    // The log row is written last: its table is gone, so the save fails after every placement
    // row was written.
    db->exec("ALTER TABLE CaZuLog RENAME TO CaZuLogAway");
    // Every item changes, so any row left written by the failed save would differ from the
    // snapshot.
    for (DesignItem& item : items) {
        item.visible = !item.visible;
        item.box.translate(10, 0);
    }
    // Declaring the expected warning also checks that save reports the failure.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("template layout not saved"));
    QVERIFY(!TemplateDesign::save(*db, kTemplate, items, "00000"));
    QCOMPARE(placementRows(*db, kTemplate), before);
    db->exec("ALTER TABLE CaZuLogAway RENAME TO CaZuLog");
    // Only the first save's log row exists, so the failed save left none.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 1);
}

void TestTemplateDesign::spinSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("expected"); // -1000 = nothing happens
    // The step is added to the parsed number, so Up (step -1) takes 35 to 34.
    QTest::newRow("up on a box at 35") << "35" << -1 << 34;
    QTest::newRow("down") << "35" << 1 << 36;
    // Zero is no floor: 0 - 1 gives -1.
    QTest::newRow("through zero") << "0" << -1 << -1;
    // Text that is not wholly a number, including empty text, gives no value.
    QTest::newRow("not a number") << "3a" << -1 << -1000;
    QTest::newRow("empty") << "" << 1 << -1000;
}

void TestTemplateDesign::spinSteps()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    QFETCH(int, expected);
    QCOMPARE(DesignerRules::spun(text, step).value_or(-1000), expected);
}

void TestTemplateDesign::splitterBounds_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("expected");
    QTest::newRow("inside") << 300 << 300;
    // splitterLeft(wanted, 2, 1000) clamps to the range from 2 + 10 to 1000 - 17, so 5 becomes 12
    // and 990 becomes 983.
    QTest::newRow("left of the list's left + 10") << 5 << 12;
    QTest::newRow("past the dialog's width - 17") << 990 << 983;
}

void TestTemplateDesign::splitterBounds()
{
    QFETCH(int, wanted);
    QFETCH(int, expected);
    QCOMPARE(DesignerRules::splitterLeft(wanted, 2, 1000), expected);
}

void TestTemplateDesign::calibrationPageShowsTickedBoxesWithOutlines()
{
    // The offsets are negative, so the page margins must carry them as they are.
    WaybillTemplate form;
    form.name = "T";
    form.paperWidth = Length::cm(23.0);
    form.paperHeight = Length::cm(12.7);
    form.offsetLeft = Length::cm(-1.3);
    form.offsetTop = Length::cm(-0.6);
    QList<DesignItem> items;
    for (const QString& name : {"寄件人姓名", "收件人地址", "备注"}) {
        items << TemplateDesign::boxFor(name, ItemPlacement::defaults());
        items.last().visible = true;
        // items.size() is 1, 2 and 3 after each append, so the boxes move down 30, 60 and 90
        // pixels.
        items.last().box.translate(0, 30 * int(items.size()));
    }
    // The third box is unticked and must not appear.
    items[2].visible = false;
    ItemFormatRules::setTag(items[1], 101000); // print flag off: still on the calibration page
    // The icon gets neither a text nor an outline: only the two ticked text boxes are framed.
    items << DesignItem{TemplateDesign::kSenderIcon};
    items.last().kind = DesignItem::Kind::Picture;
    const ReportLayout layout = CalibrationPage::build(form, items).layout();
    QCOMPARE(layout.page.width, Length::cm(23.0));
    QCOMPARE(layout.page.marginLeft, Length::cm(-1.3));
    QCOMPARE(layout.page.marginTop, Length::cm(-0.6));
    QCOMPARE(layout.bands.size(), 1);
    QStringList texts;
    int outlines = 0;
    // Text elements give the ticked boxes' texts; rectangles are their outlines, drawn at
    // kOutlineMm.
    for (const ReportElement& e : layout.bands.first().elements) {
        if (e.kind == ReportElement::Kind::Text) {
            QVERIFY(e.visible);
            texts << e.text;
        } else if (e.kind == ReportElement::Kind::Rectangle) {
            ++outlines;
            QCOMPARE(e.penWidth, Length::mm(CalibrationPage::kOutlineMm));
        }
    }
    QCOMPARE(texts, (QStringList{"寄件人姓名", "收件人地址"}));
    QCOMPARE(outlines, 2);
    // The first element keeps the box's left of 200 pixels at 96 dpi; the form offset goes into
    // the page margins instead.
    QVERIFY(layout.bands.first().elements.first().left.fuzzyEquals(Length::px96(200)));
}

QTEST_MAIN(TestTemplateDesign)
#include "tst_template_design.moc"
