#include "db/seed.h"
#include "waybill/demo_template.h"
#include "waybill/placement_store.h"
#include "waybill/template_store.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

// A console tool seeding a database has no QGuiApplication: Qt cannot draw text then, so the
// demo form comes with its boxes only, and seeding must still work.
class TestDemoTemplateGuiless : public QObject
{
    Q_OBJECT

private slots:
    void seedingWorksWithoutAGuiApplication();
};

void TestDemoTemplateGuiless::seedingWorksWithoutAGuiApplication()
{
    QVERIFY(!canDrawText());
    ScratchDatabase scratch(Engine::Sqlite);
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    seedMainDatabase(*db, QStringLiteral("20160506"), &addDemoTemplate);
    const WaybillTemplate t = *TemplateStore(*db).readByName(kDemoTemplateName);
    const QImage image = QImage::fromData(t.image, "JPEG");
    QCOMPARE(image.size(), QSize(831, 480));
    // The frame of the sheet is drawn: a dark pixel on the outer border, paper inside a cell.
    QVERIFY(qGray(image.pixel(8, 200)) < 200);
    QVERIFY(qGray(image.pixel(300, 140)) > 200);
    QCOMPARE(PlacementStore(*db).readPlacements(kDemoTemplateName).size(), 23);
}

QTEST_GUILESS_MAIN(TestDemoTemplateGuiless)
#include "tst_demo_template_guiless.moc"
