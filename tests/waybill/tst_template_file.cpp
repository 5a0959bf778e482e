/*
 * Checks the template file round trip. TemplateTransfer exports one template's record, background
 * image and item placements from a database to a JSON file, and imports such a file into another
 * database or back into the same one. TemplateFile's encode, decode, read and write are also
 * checked directly. Cases that touch a database run once per row that addEngineRows adds, each on
 * a fresh scratch catalogue. readerRefuses_data derives most damaged documents from validDocument
 * by one change and pairs each with the exact message the reader must give. All files go into one
 * temporary directory kept for the whole run, so each test writes under its own file name.
 */
#include "engine_rows.h"
#include "waybill/placement_store.h"
#include "waybill/template_file.h"
#include "waybill/template_store.h"
#include "waybill/template_transfer.h"
#include "waybill_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestTemplateFile : public QObject
{
    Q_OBJECT

private slots:
    void exportImportRoundTrip_data() { addEngineRows(); }
    void exportImportRoundTrip();
    void importRefusesAnExistingName_data() { addEngineRows(); }
    void importRefusesAnExistingName();
    void importReplacesLeftoverPlacements_data() { addEngineRows(); }
    void importReplacesLeftoverPlacements();
    void documentNamesItsFormatAndVersion();
    void readerRefuses_data();
    void readerRefuses();
    void writerReportsFailure();
    void exportOfAMissingTemplate_data() { addEngineRows(); }
    void exportOfAMissingTemplate();

private:
    // Created once with the test object and kept until it is destroyed, so files from earlier
    // tests sit next to later ones; readerRefuses names its files after the data tag to keep them
    // apart.
    QTemporaryDir m_dir;
};

namespace {

// Mixes non-Latin characters with single quotes, which the stores, the SQL and the JSON file all
// have to carry through unchanged.
const QString kName = "顺丰 'SF'";

// A template with every column set, two item placements and a picker icon.
void addFullTemplate(const Database& db)
{
    WaybillTemplate t;
    t.name = kName;
    t.image = jpegBytes(Qt::green, QSize(83, 48));
    t.paperWidth = Length::cm(23.4);
    t.paperHeight = Length::cm(12.05);
    t.offsetLeft = Length::cm(-0.9);
    t.offsetTop = Length::cm(0.35);
    t.feed = WaybillTemplate::FeedDirection::Along;
    t.numbering = {true, "SF", "123456789018", "顺丰", "", 2};
    t.frequentlyUsed = true;
    // The template row goes in first; the placements below are written under the same name, which
    // is what ties them to it.
    TemplateStore(db).insert(t);
    const PlacementStore placements(db);
    ItemPlacement number;
    number.font = ComFont("黑体", 14, true, true, false, ComFont::Alignment::Right);
    number.box = QRect(600, 16, 200, 36);
    number.tag = ComTag(true, false, 12);
    number.shown = true;
    // Together with the hidden item and the picker icon, this makes three ReportSub rows for
    // kName, the count importRefusesAnExistingName expects to stay unchanged.
    placements.writePlacement(kName, "快递单号", number);
    // Left at its defaults apart from the tag, so an item that is not shown is carried by the file
    // as well.
    ItemPlacement hidden;
    hidden.tag = ComTag(false, true, 3);
    placements.writePlacement(kName, "寄件人", hidden);
    placements.writePickerIcon(kName, PlacementStore::kRecipientPickerIconRow, QRect(700, 70, 24, 24));
}

// Encodes a one-placement template through TemplateFile::encode and parses it back, giving the
// document most refusal rows start from; readerRefuses checks at its end that this document itself
// decodes.
QJsonObject validDocument()
{
    TemplateFileContent content;
    content.record.name = "x";
    content.placements << NamedPlacement{"寄件人", ItemPlacement::defaults(), false};
    return QJsonDocument::fromJson(TemplateFile::encode(content)).object();
}

} // namespace

// Exports from one scratch database, imports into a second of the same engine, then compares field
// by field; the import returns the new code, which is used to find the copy.
void TestTemplateFile::exportImportRoundTrip()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    addFullTemplate(*db);
    const TemplateTransfer transfer(*db);
    const QString path = m_dir.filePath("sf.parvel-template.json");
    QString error;
    QVERIFY2(transfer.exportTemplate(kName, path, &error), qPrintable(error));

    // Into a second database, under its own name.
    ScratchDatabase otherScratch{Engine(engine)};
    auto other = catalogueDatabase(otherScratch);
    const TemplateEditResult imported = TemplateTransfer(*other).importTemplate(path);
    QVERIFY2(imported.done(), qPrintable(imported.message));
    const WaybillTemplate original = *TemplateStore(*db).readByName(kName);
    const WaybillTemplate copy = *TemplateStore(*other).readByCode(imported.code);
    QCOMPARE(copy.name, original.name);
    QCOMPARE(copy.image, original.image);
    // Lengths travel through decimal numbers in the JSON text, so they are compared with
    // fuzzyEquals rather than exact equality.
    QVERIFY(copy.paperWidth.fuzzyEquals(original.paperWidth));
    QVERIFY(copy.paperHeight.fuzzyEquals(original.paperHeight));
    QVERIFY(copy.offsetLeft.fuzzyEquals(original.offsetLeft));
    QVERIFY(copy.offsetTop.fuzzyEquals(original.offsetTop));
    QCOMPARE(copy.feed, original.feed);
    QCOMPARE(copy.numbering, original.numbering);
    QCOMPARE(copy.frequentlyUsed, original.frequentlyUsed);
    QCOMPARE(copy.disabled, original.disabled);
    QCOMPARE(PlacementStore(*other).readNamedPlacements(kName),
             PlacementStore(*db).readNamedPlacements(kName));
    // scalar yields an empty string both for a missing row and for one with no font text, so this
    // only proves that no font text sits under that item name in the imported database.
    QCOMPARE(other->scalar("SELECT ComFont FROM ReportSub WHERE ItemName=?", {"点击寄件人"}).toString(),
             QString());
    // The shown item's stored font text must match character for character, not only after
    // parsing.
    QCOMPARE(other->scalar("SELECT ComFont FROM ReportSub WHERE ItemName=?", {"快递单号"}).toString(),
             db->scalar("SELECT ComFont FROM ReportSub WHERE ItemName=?", {"快递单号"}).toString());
}

// Importing into the database the template came from is refused for its name and changes nothing;
// giving a second name imports the same placements under that name.
void TestTemplateFile::importRefusesAnExistingName()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    addFullTemplate(*db);
    const TemplateTransfer transfer(*db);
    const QString path = m_dir.filePath("again.json");
    QString error;
    QVERIFY(transfer.exportTemplate(kName, path, &error));

    const TemplateEditResult refused = transfer.importTemplate(path);
    QCOMPARE(refused.status, TemplateEditResult::Status::Refused);
    QCOMPARE(refused.message, QString("单据名称已存在"));
    // One template and its three ReportSub rows (two items plus the picker icon) are all that
    // exist after the refusal.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportExp"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub"), 3);

    const TemplateEditResult renamed = transfer.importTemplate(path, QString("顺丰 'copy'"));
    QVERIFY(renamed.done());
    QCOMPARE(TemplateStore(*db).readByCode(renamed.code)->name, QString("顺丰 'copy'"));
    QCOMPARE(PlacementStore(*db).readPlacements("顺丰 'copy'"), PlacementStore(*db).readPlacements(kName));
}

// Placement rows outlive their template, so an import under the same name has to replace them
// rather than add to them.
void TestTemplateFile::importReplacesLeftoverPlacements()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    addFullTemplate(*db);
    const QString path = m_dir.filePath("leftover.json");
    QString error;
    QVERIFY(TemplateTransfer(*db).exportTemplate(kName, path, &error));
    // The template was deleted; its rows stayed, one more than the file has.
    db->exec("DELETE FROM ReportExp");
    PlacementStore(*db).writePlacement(kName, "收件人", ItemPlacement::defaults());
    QVERIFY(TemplateTransfer(*db).importTemplate(path).done());
    // Before the import kName has four rows: the three from addFullTemplate and the extra 收件人 one.
    // Three remain and 收件人 is gone, so the rows under that name end up being exactly the file's.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub WHERE FullName=?", {kName}), 3);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ReportSub WHERE ItemName=?", {"收件人"}), 0);
}

// The writer does not check the image, so any bytes go out base64-encoded under the top-level
// image key; the offsetLeftCm of -1.3 comes from the defaults of an otherwise empty record.
void TestTemplateFile::documentNamesItsFormatAndVersion()
{
    TemplateFileContent content;
    content.record.name = "x";
    content.record.image = "\xff\xd8 not checked on writing";
    const QJsonObject root = QJsonDocument::fromJson(TemplateFile::encode(content)).object();
    QCOMPARE(root.value("format").toString(), QString("parvel-template"));
    QCOMPARE(root.value("version").toInt(), 1);
    QCOMPARE(QByteArray::fromBase64(root.value("image").toString().toLatin1()), content.record.image);
    QCOMPARE(root.value("template").toObject().value("offsetLeftCm").toDouble(), -1.3);
    QVERIFY(root.value("placements").isArray());
}

// Each row holds the bytes to read and the exact message expected; most rows are validDocument
// with one key changed or removed.
void TestTemplateFile::readerRefuses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    // Copies validDocument, applies one change and serialises the result.
    auto with = [](const std::function<void(QJsonObject&)>& change) {
        QJsonObject root = validDocument();
        change(root);
        return QJsonDocument(root).toJson();
    };
    // Replaces one key of the first placement row; the row and the array are copied out, edited
    // and put back, because QJsonObject and QJsonArray values are held by value.
    auto placement = [](QJsonObject& root, const QString& key, const QJsonValue& value) {
        QJsonArray rows = root.value("placements").toArray();
        QJsonObject row = rows.at(0).toObject();
        row.insert(key, value);
        rows.replace(0, row);
        root.insert("placements", rows);
    };
    // Does the same for one key of the template object.
    auto templateField = [](QJsonObject& root, const QString& key, const QJsonValue& value) {
        QJsonObject t = root.value("template").toObject();
        t.insert(key, value);
        root.insert("template", t);
    };
    const QByteArray valid = with([](QJsonObject&) {});
    // Bytes that are not JSON, valid JSON that is not an object, and an object of another format
    // all get the same message.
    QTest::newRow("a picture") << jpegBytes() << "不是模板文件";
    QTest::newRow("another JSON document")
        << QByteArray(R"({"format":"parvel-layout","version":1})") << "不是模板文件";
    QTest::newRow("no format") << QByteArray("[1,2]") << "不是模板文件";
    // A higher version is named in the message rather than reported as damage.
    QTest::newRow("newer version") << with([](QJsonObject& r) { r.insert("version", 2); })
                                   << "不支持版本为2的模板文件";
    QTest::newRow("version missing") << with([](QJsonObject& r) { r.remove("version"); })
                                     << "模板文件已损坏：version";
    // Where the text breaks off follows the colon, in words (the parser's own English goes to the log).
    QTest::newRow("cut short") << valid.left(valid.size() / 2) << "模板文件已损坏：第";
    QTest::newRow("template missing")
        << with([](QJsonObject& r) { r.remove("template"); }) << "模板文件已损坏：template";
    // Type checks are strict: a number written as text is refused, and the message gives the
    // dotted path to the key.
    QTest::newRow("width a text") << with([](QJsonObject& r) {
        QJsonObject t = r.value("template").toObject();
        t.insert("paperWidthCm", "22");
        r.insert("template", t);
    }) << "模板文件已损坏：template.paperWidthCm";
    // The increment must be a whole number; 1.5 is refused at template.numbering.increment.
    QTest::newRow("numbering increment fractional") << with([](QJsonObject& r) {
        QJsonObject t = r.value("template").toObject();
        QJsonObject n = t.value("numbering").toObject();
        n.insert("increment", 1.5);
        t.insert("numbering", n);
        r.insert("template", t);
    }) << "模板文件已损坏：template.numbering.increment";
    // The image must decode from base64, decode as a picture and be a JPEG; each failure gives the
    // same message at the image key.
    QTest::newRow("image not base64")
        << with([](QJsonObject& r) { r.insert("image", "@@@@"); }) << "模板文件已损坏：image";
    QTest::newRow("image not a picture")
        << with([](QJsonObject& r) { r.insert("image", QString::fromLatin1(QByteArray("text").toBase64())); })
        << "模板文件已损坏：image";
    QTest::newRow("image a PNG") << with([](QJsonObject& r) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
        r.insert("image", QString::fromLatin1(png.toBase64()));
    }) << "模板文件已损坏：image";
    // 6001 pixels wide is one over the limit the message names, and this check has its own message
    // rather than the damage one.
    QTest::newRow("image too large") << with([](QJsonObject& r) {
        r.insert("image", QString::fromLatin1(jpegBytes(Qt::white, QSize(6001, 8)).toBase64()));
    }) << "图片太大，宽不能超过6000像素，高不能超过6000像素";
    // Each row sets one template size to a value that is a valid double but out of range: zero and
    // negative paper sizes, values past 1000 cm, and 1e308.
    const QList<std::tuple<const char*, const char*, double>> sizes{
        {"paper as wide as 1e308", "paperWidthCm", 1e308},  {"paper of no width", "paperWidthCm", 0},
        {"paper wider than 10 m", "paperWidthCm", 1000.01}, {"paper of negative height", "paperHeightCm", -5},
        {"offset of 1e308", "offsetTopCm", 1e308},          {"offset beyond 10 m", "offsetLeftCm", -1000.5}};
    for (const auto& [tag, key, value] : sizes)
        QTest::newRow(tag) << with([&, key = key, value = value](QJsonObject& r) {
            templateField(r, key, value);
        }) << QString("模板文件已损坏：template.") + key;
    // Box coordinates are whole numbers within a range. Even 2147483647, which fits in an int, is
    // refused, as are a negative width, -37801 and 37801.
    const QList<std::tuple<const char*, const char*, double>> boxes{
        {"box at the largest int", "left", 2147483647.0},
        {"box beyond 10 m", "top", -37801},
        {"box of negative width", "width", -1},
        {"box too high", "height", 37801}};
    for (const auto& [tag, key, value] : boxes)
        QTest::newRow(tag) << with([&, key = key, value = value](QJsonObject& r) {
            placement(r, key, value);
        }) << QString("模板文件已损坏：placements[0].") + key;
    // A fractional coordinate is refused even though it is in range.
    QTest::newRow("box not whole") << with([&](QJsonObject& r) { placement(r, "left", 10.5); })
                                   << "模板文件已损坏：placements[0].left";
    QTest::newRow("tab order too large") << with([&](QJsonObject& r) { placement(r, "tabOrder", 1000); })
                                         << "模板文件已损坏：placements[0].tabOrder";
    // The font object is edited as a whole and put back through placement, with only its alignment
    // changed.
    QTest::newRow("unknown alignment") << with([&](QJsonObject& r) {
        QJsonArray rows = r.value("placements").toArray();
        QJsonObject font = rows.at(0).toObject().value("font").toObject();
        font.insert("alignment", "justify");
        placement(r, "font", font);
    }) << "模板文件已损坏：placements[0].font.alignment";
    QTest::newRow("font neither object nor null")
        << with([&](QJsonObject& r) { placement(r, "font", "宋体"); })
        << "模板文件已损坏：placements[0].font";
    // When a placement row is repeated, the second occurrence's item key is the one reported, at
    // index 1.
    QTest::newRow("one item twice") << with([](QJsonObject& r) {
        QJsonArray rows = r.value("placements").toArray();
        rows.append(rows.at(0));
        r.insert("placements", rows);
    }) << "模板文件已损坏：placements[1].item";
}

// Reads through a file rather than through decode, so the file-opening path is covered too; the
// file is named after the data tag.
void TestTemplateFile::readerRefuses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    const QString path = writeTestFile(m_dir.filePath(QTest::currentDataTag()), bytes);
    QString error;
    QVERIFY(!TemplateFile::read(path, &error));
    // Where a cut-short document breaks depends on the length of the serialised text, so for that
    // row only the fixed start and end of the message are checked.
    if (message.endsWith("：第"))
        QVERIFY2(error.startsWith(message) && error.endsWith("个字符处内容不完整或有误"), qPrintable(error));
    else
        QCOMPARE(error, message);
    // The valid document these are made from is read.
    QVERIFY(TemplateFile::decode(QJsonDocument(validDocument()).toJson(), &error));
}

// A folder that does not exist makes write fail with a message of fixed prefix; a missing file
// makes read fail with one fixed message.
void TestTemplateFile::writerReportsFailure()
{
    QString error;
    QVERIFY(!TemplateFile::write(m_dir.filePath("no/such/folder/x.json"), TemplateFileContent(), &error));
    QVERIFY2(error.startsWith("模板文件保存失败："), qPrintable(error));
    QVERIFY(!TemplateFile::read(m_dir.filePath("missing.json"), &error));
    QCOMPARE(error, QStringLiteral("无法打开模板文件：文件不存在"));

    // Writing over an existing file replaces it whole.
    const QString path = writeTestFile(m_dir.filePath("over.json"), QByteArray(100000, 'x'));
    TemplateFileContent content;
    content.record.name = "new";
    QVERIFY(TemplateFile::write(path, content, &error));
    QCOMPARE(TemplateFile::read(path, &error)->record.name, QString("new"));
}

// A name with no template fails with a message and must not leave any file behind.
void TestTemplateFile::exportOfAMissingTemplate()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    QString error;
    QVERIFY(!TemplateTransfer(*db).exportTemplate("nothing", m_dir.filePath("nothing.json"), &error));
    QCOMPARE(error, QString("模板不存在"));
    QVERIFY(!QFile::exists(m_dir.filePath("nothing.json")));
}

QTEST_GUILESS_MAIN(TestTemplateFile)
#include "tst_template_file.moc"
