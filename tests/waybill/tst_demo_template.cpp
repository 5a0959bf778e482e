#include "db/seed.h"
#include "engine_rows.h"
#include "waybill/demo_template.h"
#include "waybill/item_catalogue.h"
#include "waybill/placement_store.h"
#include "waybill/template_store.h"
#include "waybill_fixture.h"

#include <QGuiApplication>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// Runs with a QGuiApplication (offscreen), as the program does: the form gets its labels.
class TestDemoTemplate : public QObject
{
    Q_OBJECT

private slots:
    void newDatabaseHasTheDemoTemplate_data() { addEngineRows(); }
    void newDatabaseHasTheDemoTemplate();
    void placementsSitInTheirBoxes_data() { addEngineRows(); }
    void placementsSitInTheirBoxes();
    void labelsAreDrawnWithAGuiApplication();
    void reseedingDoesNotBringItBack_data() { addEngineRows(); }
    void reseedingDoesNotBringItBack();
};

namespace {

std::unique_ptr<Database> seeded(const ScratchDatabase& scratch)
{
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    seedMainDatabase(*db, QStringLiteral("20160506"), &addDemoTemplate);
    return db;
}

} // namespace

void TestDemoTemplate::newDatabaseHasTheDemoTemplate()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seeded(scratch);
    const TemplateStore store(*db);
    QCOMPARE(store.listTemplateChoices(), (QStringList{"示例模板", QString(27, '-')}));
    const WaybillTemplate t = *store.readByName(kDemoTemplateName);
    QVERIFY(t.image.startsWith("\xff\xd8\xff"));
    const QImage image = QImage::fromData(t.image, "JPEG");
    QCOMPARE(image.size(), QSize(831, 480));
    QCOMPARE(t.paperWidth.cmText(), QString("22.00"));
    QCOMPARE(t.paperHeight.cmText(), QString("12.70"));
    QCOMPARE(t.paperWidth.roundedPx96(), image.width());
    QCOMPARE(t.paperHeight.roundedPx96(), image.height());
    // The form is the program's own drawing: its values need no offset to land in their boxes.
    QCOMPARE(t.offsetLeft.cmText(), QString("0.00"));
    QCOMPARE(t.offsetTop.cmText(), QString("0.00"));
    QVERIFY(!t.numbering.autoNumber);
}

void TestDemoTemplate::placementsSitInTheirBoxes()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seeded(scratch);
    const QList<CatalogueItem> catalogue = loadItemCatalogue(*db);
    const QHash<QString, ItemPlacement> rows = PlacementStore(*db).readPlacements(kDemoTemplateName);
    // The choosers (typing searches the address book) beside the name boxes, and the region
    // items, so a picked or recognised address prints whole.
    const QList<int> expected{ItemCatalogue::kSenderChooser,
                              ItemCatalogue::kSenderName,
                              ItemCatalogue::kSenderProvince,
                              ItemCatalogue::kSenderCity,
                              ItemCatalogue::kSenderTown,
                              ItemCatalogue::kSenderAddress,
                              ItemCatalogue::kSenderMobile,
                              ItemCatalogue::kRecipientChooser,
                              ItemCatalogue::kRecipientName,
                              ItemCatalogue::kRecipientProvince,
                              ItemCatalogue::kRecipientCity,
                              ItemCatalogue::kRecipientTown,
                              ItemCatalogue::kRecipientAddress,
                              ItemCatalogue::kRecipientMobile,
                              ItemCatalogue::kGoods,
                              ItemCatalogue::kWaybillNumber,
                              ItemCatalogue::kAmountPayable,
                              ItemCatalogue::kAmountPayableInCapitals,
                              ItemCatalogue::kYear,
                              ItemCatalogue::kMonth,
                              ItemCatalogue::kDay};
    QCOMPARE(rows.size(), expected.size() + 2);
    const QRect sheet(0, 0, 831, 480);
    QList<QRect> boxes;
    QSet<int> tabOrders;
    for (int index : expected) {
        const QString name = catalogue.at(index).name;
        QVERIFY2(rows.contains(name), qPrintable(name));
        const ItemPlacement& p = rows.value(name);
        QVERIFY(p.shown);
        // The choosers search; the name boxes print the names (and are what a save reads).
        const bool chooser =
            index == ItemCatalogue::kSenderChooser || index == ItemCatalogue::kRecipientChooser;
        QCOMPARE(p.tag.printed(), !chooser);
        QVERIFY2(sheet.contains(p.box), qPrintable(name));
        QVERIFY(p.box.width() >= 40 && p.box.height() >= 20);
        for (const QRect& other : boxes)
            QVERIFY2(!other.intersects(p.box), qPrintable(name));
        boxes << p.box;
        tabOrders << p.tag.tabOrder();
    }
    QCOMPARE(tabOrders.size(), expected.size());
    // The sender icon row sits beside the sender name, the recipient icon row beside the recipient.
    const PlacementStore store(*db);
    const QRect senderIcon = *store.readPickerIcon(kDemoTemplateName, PlacementStore::kSenderPickerIconRow);
    const QRect recipientIcon =
        *store.readPickerIcon(kDemoTemplateName, PlacementStore::kRecipientPickerIconRow);
    QVERIFY(senderIcon.center().x() < 415 && recipientIcon.center().x() > 415);
    QVERIFY(sheet.contains(senderIcon) && sheet.contains(recipientIcon));
    for (const QRect& box : boxes)
        QVERIFY(!box.intersects(senderIcon) && !box.intersects(recipientIcon));
}

void TestDemoTemplate::labelsAreDrawnWithAGuiApplication()
{
    QVERIFY(canDrawText());
    const QImage labelled = drawDemoForm(true);
    const QImage boxes = drawDemoForm(false);
    QCOMPARE(labelled.size(), QSize(831, 480));
    QVERIFY(labelled != boxes);
    // The caption of the sender cell is ink on paper where the boxes-only form is blank.
    const QRect caption(14, 64, 60, 20);
    int differing = 0;
    for (int y = caption.top(); y <= caption.bottom(); ++y)
        for (int x = caption.left(); x <= caption.right(); ++x)
            differing += labelled.pixel(x, y) != boxes.pixel(x, y);
    QVERIFY2(differing > 20, qPrintable(QString::number(differing)));
}

void TestDemoTemplate::reseedingDoesNotBringItBack()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = seeded(scratch);
    seedMainDatabase(*db, QStringLiteral("20160506"), &addDemoTemplate);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportExp"), 1);
    // The user deleted it: an existing database does not get it again.
    db->exec("DELETE FROM ReportExp");
    seedMainDatabase(*db, QStringLiteral("20160506"), &addDemoTemplate);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportExp"), 0);
    // Adding it directly twice adds it once.
    addDemoTemplate(*db);
    addDemoTemplate(*db);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportExp"), 1);
}

QTEST_MAIN(TestDemoTemplate)
#include "tst_demo_template.moc"
