/*
 * Checks TemplateManager, which adds, edits and deletes waybill templates from a TemplateDraft
 * holding the dialog's texts. The draft's helpers that format, parse and step centimetre texts are
 * checked too. Database cases run per engine row on a fresh scratch catalogue, and init gives
 * every test a new temporary directory holding a yellow JPEG. The refusal rows fix both the
 * messages and their order: the name is checked before the picture. Edits are checked for what
 * they keep, renames for how placement rows follow the name, and deletes for the log row they
 * write and what they leave behind.
 */
#include "engine_rows.h"
#include "waybill/placement_store.h"
#include "waybill/template_manager.h"
#include "waybill/template_store.h"
#include "waybill_fixture.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestTemplateManager : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each starts with an empty directory
    // and the same yellow picture.
    void init();

    void addStoresTheNewTemplate_data() { addEngineRows(); }
    void addStoresTheNewTemplate();
    void addRefusals_data();
    void addRefusals();
    void editKeepsOrReplacesTheImage_data() { addEngineRows(); }
    void editKeepsOrReplacesTheImage();
    void renameCarriesPlacements_data() { addEngineRows(); }
    void renameCarriesPlacements();
    void deleteWritesTheLogAndKeepsPlacementsAndWaybills_data() { addEngineRows(); }
    void deleteWritesTheLogAndKeepsPlacementsAndWaybills();
    void deleteOfNothing_data() { addEngineRows(); }
    void deleteOfNothing();
    void draftTexts();
    void spinButtons_data();
    void spinButtons();

private:
    // Held through a pointer so that init can replace it, which deletes the previous directory and
    // its files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_jpeg;
};

void TestTemplateManager::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_jpeg = writeTestFile(m_dir->filePath("form.jpg"), jpegBytes(Qt::yellow));
}

void TestTemplateManager::addStoresTheNewTemplate()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    TemplateDraft draft = TemplateDraft::forNewTemplate();
    draft.name = "圆通 'YTO'";
    draft.imagePath = m_jpeg;
    const TemplateEditResult result = TemplateManager(*db).addTemplate(draft);
    QVERIFY2(result.done(), qPrintable(result.message));

    const WaybillTemplate t = *TemplateStore(*db).readByCode(result.code);
    QCOMPARE(t.name, draft.name);
    QCOMPARE(t.image, jpegBytes(Qt::yellow));
    QCOMPARE(t.paperWidth.cmText(), QString("22.00"));
    QCOMPARE(t.paperHeight.cmText(), QString("12.70"));
    QCOMPARE(t.offsetLeft.cmText(), QString("-1.30"));
    QCOMPARE(t.offsetTop.cmText(), QString("-0.60"));
    QVERIFY(!t.frequentlyUsed && !t.disabled);
    QCOMPARE(t.numbering.increment, qint64(1));

    // An empty name is a name like any other; an empty size reads as 0, which is no paper size.
    draft = {QString(), m_jpeg, "22", " "};
    // The brace order is name, picture path, width text, height text, so here the height is the
    // blank one and the refusal is for height.
    QCOMPARE(TemplateManager(*db).addTemplate(draft).message, TemplateManager::kHeightOutOfRange);
    // 1000 cm is accepted, so the upper bound includes 1000, while 1000.01 is refused in
    // addRefusals.
    draft.heightText = "1000";
    const TemplateEditResult unnamed = TemplateManager(*db).addTemplate(draft);
    QVERIFY(unnamed.done());
    QCOMPARE(TemplateStore(*db).readByCode(unnamed.code)->paperHeight, Length::cm(1000));
    // The choice list begins with a row of 27 dashes, then the names, with the empty name ahead of
    // the other one.
    QCOMPARE(TemplateStore(*db).listTemplateChoices(), (QStringList{QString(27, '-'), "", "圆通 'YTO'"}));
}

void TestTemplateManager::addRefusals_data()
{
    // Rows repeat per engine, each tag prefixed with the engine name to keep tags unique; image
    // holds either a file name inside the test directory or a blank path.
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("message");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + ": ";
        QTest::newRow(qPrintable(e + "name exists")) << int(engine) << "EMS"
                                                     << "form.jpg"
                                                     << "22"
                                                     << "单据名称已存在";
        // The name is taken and the picture is empty, yet the name message comes back, so the name
        // check runs first.
        QTest::newRow(qPrintable(e + "name checked before image")) << int(engine) << "EMS"
                                                                   << ""
                                                                   << "22"
                                                                   << "单据名称已存在";
        // A path of spaces counts as no picture.
        QTest::newRow(qPrintable(e + "no image")) << int(engine) << "新"
                                                  << "  "
                                                  << "22"
                                                  << "背景图片不能为空";
        QTest::newRow(qPrintable(e + "missing file")) << int(engine) << "新"
                                                      << "nothing.jpg"
                                                      << "22"
                                                      << "图片路径无效";
        // An existing directory is no picture file and gets the invalid-path message, just like a
        // missing file.
        QTest::newRow(qPrintable(e + "a folder")) << int(engine) << "新"
                                                  << "."
                                                  << "22"
                                                  << "图片路径无效";
        QTest::newRow(qPrintable(e + "not a picture")) << int(engine) << "新"
                                                       << "notes.jpg"
                                                       << "22"
                                                       << "图片文件无法识别";
        QTest::newRow(qPrintable(e + "width not a number")) << int(engine) << "新"
                                                            << "form.jpg"
                                                            << "2.2.0"
                                                            << "【单据页宽】只能为数字";
        // An empty width gets the range message, not the not-a-number one; 1e308 is a valid double
        // but lies past 1000 cm.
        for (const char* width : {"", "0", "-3", "1000.01", "1e308"})
            QTest::newRow(qPrintable(e + "width " + width))
                << int(engine) << "新"
                << "form.jpg" << width << "【单据页宽】应大于0，且不超过1000厘米";
        QTest::newRow(qPrintable(e + "a PNG picture")) << int(engine) << "新"
                                                       << "form.png"
                                                       << "22"
                                                       << "背景图片必须是JPEG格式（.jpg、.jpeg）";
        // The content decides the format: a PNG renamed to .jpg is refused the same way as a .png
        // file.
        QTest::newRow(qPrintable(e + "a PNG named .jpg")) << int(engine) << "新"
                                                          << "renamed.jpg"
                                                          << "22"
                                                          << "背景图片必须是JPEG格式（.jpg、.jpeg）";
        // 6001 pixels high, one over the limit in the message.
        QTest::newRow(qPrintable(e + "picture too large"))
            << int(engine) << "新"
            << "huge.jpg"
            << "22"
            << "图片太大，宽不能超过6000像素，高不能超过6000像素";
    }
}

void TestTemplateManager::addRefusals()
{
    QFETCH(int, engine);
    QFETCH(QString, name);
    QFETCH(QString, image);
    QFETCH(QString, width);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    insertTemplate(*db, "EMS");
    writeTestFile(m_dir->filePath("notes.jpg"), "not a picture");
    QImage(8, 8, QImage::Format_RGB32).save(m_dir->filePath("form.png"), "PNG");
    QImage(8, 8, QImage::Format_RGB32).save(m_dir->filePath("renamed.jpg"), "PNG");
    writeTestFile(m_dir->filePath("huge.jpg"), jpegBytes(Qt::white, QSize(8, 6001)));
    // Blank paths go through unchanged, since joining them to the directory would give the
    // directory itself, which is a different case.
    const QString path = image.trimmed().isEmpty() ? image : m_dir->filePath(image);
    const TemplateEditResult result = TemplateManager(*db).addTemplate({name, path, width, "12.7"});
    QCOMPARE(result.status, TemplateEditResult::Status::Refused);
    QTEST(result.message, "message");
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportExp"), 1);
}

// Adds two templates through the manager, then edits the first through a draft built from its
// stored record.
void TestTemplateManager::editKeepsOrReplacesTheImage()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const TemplateManager manager(*db);
    const int ems = manager.addTemplate({"EMS", m_jpeg, "22", "12.7"}).code;
    manager.addTemplate({"顺丰", m_jpeg, "22", "12.7"});

    // Keeping its own name is accepted; an empty path keeps the image.
    TemplateDraft draft = TemplateDraft::forTemplate(*TemplateStore(*db).readByCode(ems));
    // forTemplate formats the stored width with two decimals and leaves the picture path empty,
    // which keeps the stored image on save.
    QCOMPARE(draft.widthText, QString("22.00"));
    QVERIFY(draft.imagePath.isEmpty());
    draft.widthText = "23.5";
    QVERIFY(manager.editTemplate(ems, draft).done());
    WaybillTemplate t = *TemplateStore(*db).readByCode(ems);
    QCOMPARE(t.paperWidth.cmText(), QString("23.50"));
    QCOMPARE(t.image, jpegBytes(Qt::yellow));
    // Offsets are not the dialog's.
    QCOMPARE(t.offsetLeft.cmText(), QString("-1.30"));

    // Another template's name is refused and nothing changes.
    draft.name = "顺丰";
    // The height change must not be applied when the name is refused; the height still reads 12.70
    // afterwards.
    draft.heightText = "30";
    const TemplateEditResult refused = manager.editTemplate(ems, draft);
    QCOMPARE(refused.status, TemplateEditResult::Status::Refused);
    QCOMPARE(refused.message, QString("单据名称已存在"));
    QCOMPARE(TemplateStore(*db).readByCode(ems)->paperHeight.cmText(), QString("12.70"));

    // A new picture replaces the stored one; a path to nothing is refused.
    draft = {"EMS", writeTestFile(m_dir->filePath("blue.jpeg"), jpegBytes(Qt::blue)), "23.5", "12.7"};
    QVERIFY(manager.editTemplate(ems, draft).done());
    QCOMPARE(TemplateStore(*db).readByCode(ems)->image, jpegBytes(Qt::blue));
    draft.imagePath = m_dir->filePath("gone.jpg");
    QCOMPARE(manager.editTemplate(ems, draft).message, QString("图片路径无效"));

    // The template was deleted meanwhile.
    QCOMPARE(manager.editTemplate(9999, {"X", {}, "1", "1"}).status, TemplateEditResult::Status::Failed);
}

// Renaming moves placement rows and the picker icon from the old name to the new one, merging them
// with rows already under the new name.
void TestTemplateManager::renameCarriesPlacements()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const TemplateManager manager(*db);
    const PlacementStore placements(*db);
    const int code = manager.addTemplate({"old 'name'", m_jpeg, "22", "12.7"}).code;
    ItemPlacement sender;
    sender.box = QRect(10, 20, 200, 30);
    sender.shown = true;
    placements.writePlacement("old 'name'", "寄件人", sender);
    placements.writePickerIcon("old 'name'", PlacementStore::kSenderPickerIconRow, QRect(220, 20, 24, 24));
    // Rows left behind under the new name by a deleted template: the renamed template's own row
    // for the same item wins; a row for an item it does not have stays.
    ItemPlacement stale;
    stale.box = QRect(1, 1, 1, 1);
    placements.writePlacement("new 'name'", "寄件人", stale);
    placements.writePlacement("new 'name'", "收件人", stale);
    // A saved waybill under the old name, used below to check that a rename leaves it alone.
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName) VALUES(?,?,?)", {1, 1, "old 'name'"});

    QVERIFY(manager.editTemplate(code, {"new 'name'", {}, "22", "12.7"}).done());
    QCOMPARE(TemplateStore(*db).readByCode(code)->name, QString("new 'name'"));
    QVERIFY(placements.readPlacements("old 'name'").isEmpty());
    const QHash<QString, ItemPlacement> carried = placements.readPlacements("new 'name'");
    // Three rows: the renamed template's 寄件人, which replaced the stale one, the stale 收件人, and the
    // picker icon row.
    QCOMPARE(carried.size(), 3);
    QCOMPARE(carried.value("寄件人"), sender);
    QCOMPARE(carried.value("收件人"), stale);
    // The picker icon keeps its rectangle under the new name.
    QCOMPARE(placements.readPickerIcon("new 'name'", "点击收件人"),
             std::optional<QRect>(QRect(220, 20, 24, 24)));
    // A saved waybill keeps the name it was made on.
    QCOMPARE(db->scalar("SELECT ReportName FROM ExpressList").toString(), QString("old 'name'"));
}

void TestTemplateManager::deleteWritesTheLogAndKeepsPlacementsAndWaybills()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const TemplateManager manager(*db);
    const int code = manager.addTemplate({"中通's", m_jpeg, "22", "12.7"}).code;
    ItemPlacement placement;
    placement.shown = true;
    placement.box = QRect(5, 6, 70, 8);
    PlacementStore(*db).writePlacement("中通's", "快递单号", placement);
    db->exec("INSERT INTO ExpressList(FLCode,PaLi,ReportName) VALUES(?,?,?)", {1, 1, "中通's"});

    // The second argument ends up in the CZFLCode column of the log row.
    QVERIFY(manager.deleteTemplate(code, "00000"));
    QVERIFY(!TemplateStore(*db).readByCode(code));
    // Exactly one log row is written: the operator code, two fixed headings and the action, then
    // name-and-value pairs for the code and the template name, with Val6 left empty.
    QSqlQuery log = db->query("SELECT CZFLCode,HeadName,BillName,Val1,Val2,Val3,Val4,Val5,Val6 FROM CaZuLog");
    QVERIFY(log.next());
    QStringList values;
    for (int i = 0; i < 9; ++i)
        values << log.value(i).toString();
    QCOMPARE(values, (QStringList{"00000", "基本", "快递模板管理", "删除", "Code", QString::number(code),
                                  "报表名称", "中通's", ""}));
    QVERIFY(!log.next());
    // The waybill keeps the deleted template's name.
    QCOMPARE(db->scalar("SELECT ReportName FROM ExpressList").toString(), QString("中通's"));

    // A new template of that name finds the placements again.
    const int again = manager.addTemplate({"中通's", m_jpeg, "22", "12.7"}).code;
    QVERIFY(again > 0);
    QCOMPARE(PlacementStore(*db).readItemPlacement("中通's", "快递单号"), placement);
}

void TestTemplateManager::deleteOfNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    // Deleting a code that has no template returns false and writes no log row.
    QVERIFY(!TemplateManager(*db).deleteTemplate(42, "00000"));
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog"), 0);
}

void TestTemplateManager::draftTexts()
{
    const TemplateDraft fresh = TemplateDraft::forNewTemplate();
    QCOMPARE(fresh.widthText, QString("22.00"));
    QCOMPARE(fresh.heightText, QString("12.70"));
    QVERIFY(fresh.name.isEmpty() && fresh.imagePath.isEmpty());
    // An empty text parses to a zero length rather than to no value; a second point or an infinity
    // does not parse.
    QCOMPARE(TemplateDraft::parseCentimetres(""), std::optional<Length>(Length()));
    QCOMPARE(TemplateDraft::parseCentimetres("12.5"), std::optional<Length>(Length::cm(12.5)));
    QCOMPARE(TemplateDraft::parseCentimetres("1.2.3"), std::nullopt);
    QCOMPARE(TemplateDraft::parseCentimetres("inf"), std::nullopt);
}

void TestTemplateManager::spinButtons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("result");
    // A negative step lowers the value, as the up arrow does in the dialog; results carry two
    // decimals and may go below zero.
    QTest::newRow("up arrow on 12.70") << "12.70" << -0.5 << "12.20";
    QTest::newRow("down arrow") << "22" << 0.5 << "22.50";
    QTest::newRow("through zero") << "0.2" << -0.5 << "-0.30";
    // Text that does not parse, including a comma decimal, comes back unchanged, and so does the
    // empty text, even though parseCentimetres reads it as 0.
    QTest::newRow("not a number") << "12,7" << 0.5 << "12,7";
    QTest::newRow("empty") << "" << 0.5 << "";
}

void TestTemplateManager::spinButtons()
{
    QFETCH(QString, text);
    QFETCH(double, step);
    QTEST(TemplateDraft::stepCentimetres(text, step), "result");
}

QTEST_GUILESS_MAIN(TestTemplateManager)
#include "tst_template_manager.moc"
