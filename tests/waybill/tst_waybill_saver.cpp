/*
 * Tests WaybillSaver against a scratch database on each engine from testEngines. saveWaybill
 * refuses a waybill without a typed sender and recipient name; otherwise it adds unknown names as
 * contacts in the quick-save group "00000" of Ztype (senders) and Btype (recipients), writes the
 * waybill to ExpressList, updates the template's current number in ReportExp and logs to CaZuLog,
 * all or nothing. quickSaveSender and quickSaveRecipient add one contact from placed items only.
 * Helpers seed the database, build drafts and snapshot table counts so refused or failed saves can
 * be shown to change nothing.
 */
#include "db/sql_values.h"
#include "engine_rows.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_saver.h"
#include "waybill/waybill_store.h"
#include "waybill_fixture.h"

#include <QtTest>

using namespace parvel;
using namespace parvel::test;

using Items = QHash<int, QVariant>;
// Registers the hash as a metatype so QTest::addColumn and QFETCH can carry it as a column value.
Q_DECLARE_METATYPE(Items)

class TestWaybillSaver : public QObject
{
    Q_OBJECT

private slots:
    void refusalsChangeNothing_data();
    void refusalsChangeNothing();
    void savesTheWholeWaybillWithNewContacts_data() { addEngineRows(); }
    void savesTheWholeWaybillWithNewContacts();
    void chooserAndNameBoxShareOneColumn_data();
    void chooserAndNameBoxShareOneColumn();
    void knownContactsAreNotAddedAgain_data() { addEngineRows(); }
    void knownContactsAreNotAddedAgain();
    void numberIsRememberedOnlyWhenTheTemplateNumbers_data();
    void numberIsRememberedOnlyWhenTheTemplateNumbers();
    void failingStepRollsEverythingBack_data();
    void failingStepRollsEverythingBack();
    void quickSaveAddsOneContact_data();
    void quickSaveAddsOneContact();
    void quickSaveReadsPlacedItemsOnly_data();
    void quickSaveReadsPlacedItemsOnly();
    void quickSaveRefusals_data();
    void quickSaveRefusals();
    void failingQuickSaveAddsNothing_data() { addEngineRows(); }
    void failingQuickSaveAddsNothing();
    void fullQuickSaveGroupLeavesContactsOut_data() { addEngineRows(); }
    void fullQuickSaveGroupLeavesContactsOut();
};

namespace {

// The template name holds single quotes, and so do many later values, so the saves must store them
// intact.
const QString kTemplate = QStringLiteral("顺丰 'A'");
// The user code the saves write to the log; it equals the administrator's staff code seeded below.
const QString kUser = QStringLiteral("00000");

// Adds the template's numbering row (AutoNo on, BeFore EM, Numbe 123456785, Suffix CN) and the
// administrator's staff row to the catalogue database.
std::unique_ptr<Database> saveDatabase(const ScratchDatabase& scratch)
{
    auto db = catalogueDatabase(scratch);
    db->exec(
        QStringLiteral("INSERT INTO ReportExp(FullName,AutoNo,BeFore,Numbe,Suffix,Effect,Qty,Usually,Stop)"
                       " VALUES(?,?,?,?,?,?,?,?,?)"),
        {kTemplate, true, "EM", "123456785", "CN", "EMS", 1, true, false});
    // The administrator: a staff row outside the tree holding the code "00000".
    db->exec(QStringLiteral("INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1,PinYin) VALUES(?,?,?,?,?,?)"),
             {"00000", QString(), 0, false, "管理员", "gly"});
    // Ztype therefore starts with one row and Btype empty, the counts
    // failingStepRollsEverythingBack expects after a rollback.
    return db;
}

WaybillDraft draftOf(const Items& values, const QString& templateName = kTemplate)
{
    WaybillDraft draft;
    draft.templateName = templateName;
    draft.values = values;
    // Every item given a value is marked as placed; tests that need unplaced values overwrite
    // placedItems afterwards.
    for (auto it = values.begin(); it != values.end(); ++it)
        draft.placedItems.insert(it.key());
    return draft;
}

// A sender and a recipient typed into the name boxes.
Items namedParties(const QString& sender = "张三", const QString& recipient = "李四")
{
    // Only the two name boxes are filled; the choosers beside them stay absent.
    return {{ItemCatalogue::kSenderName, sender}, {ItemCatalogue::kRecipientName, recipient}};
}

// What a save can change, to compare before and after.
QStringList databaseState(const Database& db)
{
    // Row counts of the four tables a save writes, plus the template's current number, kept as
    // strings so two snapshots compare in one QCOMPARE.
    QStringList state;
    for (const char* table : {"ExpressList", "Ztype", "Btype", "CaZuLog"})
        state << QString::number(count(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)));
    state << db.scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {kTemplate}).toString();
    return state;
}

// HeadName, BillName, CZFLCode and Val1..Val6 of the newest log row.
QStringList lastLogRow(const Database& db)
{
    // Highest Code first, so the first row read is the newest; an empty log gives an empty list.
    QSqlQuery q = db.query("SELECT HeadName,BillName,CZFLCode,Val1,Val2,Val3,Val4,Val5,Val6 FROM CaZuLog "
                           "ORDER BY Code DESC");
    QStringList row;
    if (q.next())
        for (int i = 0; i < 9; ++i)
            row << q.value(i).toString();
    return row;
}

// FLGroup, PaLi, YN and fields 1..16 and PinYin of the contact with that code.
QStringList contactRow(const Database& db, const QString& table, const QString& code)
{
    // Sender contacts use ZY columns and recipient contacts DW columns; the row is FLGroup, PaLi,
    // YN, fields 1 to 16, PinYin, 20 values, so field k sits at index k + 2.
    const QString prefix = table == "Ztype" ? "ZY" : "DW";
    QStringList columns{"FLGroup", "PaLi", "YN"};
    for (int n = 1; n <= 16; ++n)
        columns << prefix + QString::number(n);
    columns << "PinYin";
    QSqlQuery q =
        db.query(QStringLiteral("SELECT %1 FROM %2 WHERE FLCode=?").arg(columns.join(','), table), {code});
    QStringList row;
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            row << (i == 2 ? QString::number(readBool(q.value(i))) : q.value(i).toString());
    return row;
}

// One row per engine and side, for the quick-save tests that run the same checks for senders and
// recipients.
void addEngineAndSideRows()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("senderSide");
    for (Engine engine : testEngines())
        for (bool sender : {true, false})
            QTest::newRow(qPrintable(engineName(engine) + (sender ? " sender" : " recipient")))
                << int(engine) << sender;
}

WaybillSaveResult quickSave(const WaybillSaver& saver, bool senderSide, const WaybillDraft& draft)
{
    // Picks the quick save for the side under test.
    return senderSide ? saver.quickSaveSender(draft) : saver.quickSaveRecipient(draft);
}

} // namespace

void TestWaybillSaver::refusalsChangeNothing_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<Items>("values");
    QTest::addColumn<QString>("message");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        QTest::newRow(qPrintable(e + "nothing typed")) << int(engine) << Items{} << "【寄件人】不能为空";
        // A sender made only of whitespace, a tab among it, counts as empty.
        QTest::newRow(qPrintable(e + "blank sender"))
            << int(engine) << namedParties(" \t　 ", "李四") << "【寄件人】不能为空";
        // A name typed into the chooser alone does not count; the name box must hold it.
        QTest::newRow(qPrintable(e + "sender typed into the chooser alone"))
            << int(engine)
            << Items{{ItemCatalogue::kSenderChooser, "张三"}, {ItemCatalogue::kRecipientName, "李四"}}
            << "【寄件人】不能为空";
        QTest::newRow(qPrintable(e + "no recipient"))
            << int(engine) << Items{{ItemCatalogue::kSenderName, "张三"}} << "【收件人】不能为空";
        // This refused case also carries a waybill number, which databaseState shows is not
        // remembered.
        QTest::newRow(qPrintable(e + "recipient typed into the chooser alone"))
            << int(engine)
            << Items{{ItemCatalogue::kSenderName, "张三"},
                     {ItemCatalogue::kRecipientChooser, "李四"},
                     {ItemCatalogue::kWaybillNumber, "EM987654325CN"}}
            << "【收件人】不能为空";
    }
}

void TestWaybillSaver::refusalsChangeNothing()
{
    QFETCH(int, engine);
    QFETCH(Items, values);
    QFETCH(QString, message);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    const QStringList before = databaseState(*db);
    const WaybillSaveResult saved = WaybillSaver(*db, kUser).saveWaybill(draftOf(values));
    QCOMPARE(int(saved.status), int(ChangeResult::Status::Refused));
    QCOMPARE(saved.message, message);
    // A refused save reports serial 0 and leaves counts and current number exactly as before.
    QCOMPARE(saved.serial, 0);
    QCOMPARE(databaseState(*db), before);
}

void TestWaybillSaver::savesTheWholeWaybillWithNewContacts()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    // Every item holds a value of its kind, apostrophes included; nothing but the name boxes is
    // placed, so the other values (an e-mail from a contact fill ...) are stored unplaced.
    Items values;
    // Each catalogue item gets a value of its kind: a date for pickers, a flag for tick boxes that
    // is true where the index divides by 3, and otherwise text with an apostrophe.
    for (int index = 0; index < ItemCatalogue::kItemCount; ++index) {
        if (ItemCatalogue::kindOf(index) == ItemKind::DateTimePicker)
            values[index] = QDate(2024, 2, 29);
        else if (ItemCatalogue::kindOf(index) == ItemKind::CheckBox)
            values[index] = index % 3 == 0;
        else
            values[index] = QStringLiteral("值%1 'x'").arg(index);
    }
    values[ItemCatalogue::kSenderName] = "O'Brien 张";
    values[ItemCatalogue::kRecipientName] = "李四";
    values[ItemCatalogue::kWaybillNumber] = "EM123456799CN";
    WaybillDraft draft = draftOf(values);
    // Only the two name boxes count as placed, yet the stored record still holds every value.
    draft.placedItems = {ItemCatalogue::kSenderName, ItemCatalogue::kRecipientName};

    const WaybillSaveResult saved = WaybillSaver(*db, kUser).saveWaybill(draft);
    QVERIFY2(saved.done(), qPrintable(saved.message));
    QCOMPARE(saved.message, QString("保存成功"));
    QCOMPARE(saved.serial, 1);

    const std::optional<WaybillRecord> stored = WaybillStore(*db).read(1);
    QVERIFY(stored);
    // The expected record is what collect makes of the draft, with the serial and today's add date
    // filled in as the save does.
    WaybillRecord expected = WaybillSaver::collect(draft);
    expected.setSerial(1);
    expected.setAddDate(QDate::currentDate());
    QCOMPARE(*stored, expected);
    QCOMPARE(stored->templateName(), kTemplate);
    QCOMPARE(stored->text("ZY1"), QString("O'Brien 张"));
    QCOMPARE(stored->text("ZY11"), QString("值11 'x'")); // the e-mail, not placed
    QCOMPARE(stored->calendarDate(), QDate(2024, 2, 29));
    // The first waybill row gets PaLi 1.
    QCOMPARE(db->scalar("SELECT PaLi FROM ExpressList WHERE FLCode=1").toInt(), 1);

    // Both parties are new: the first members of the quick-save group, the administrator's
    // code "00000" left alone.
    QStringList sender{"00000", "1", "0", "O'Brien 张"};
    QStringList recipient{"00000", "1", "0", "李四"};
    // Sender field n comes from item n and recipient field n from item 19 + n, so unplaced values
    // fill the new contacts too; for example ZY11 takes item 11.
    for (int n = 2; n <= 16; ++n) {
        sender << QStringLiteral("值%1 'x'").arg(n);
        recipient << QStringLiteral("值%1 'x'").arg(19 + n);
    }
    // The expected PinYin keeps the Latin part as typed and gives an initial for the Chinese
    // character.
    sender << "O'Brien z";
    recipient << "ls";
    QCOMPARE(contactRow(*db, "Ztype", "00001"), sender);
    QCOMPARE(contactRow(*db, "Btype", "00001"), recipient);
    // Ztype holds the administrator and the new sender; Btype only the new recipient.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype"), 2);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), 1);

    // The log holds HeadName, BillName, user, action, then the sender label and name, the
    // recipient label, the number with its label, and an empty Val6.
    QCOMPARE(lastLogRow(*db), (QStringList{"基本", "快递开单", kUser, "保存", "寄件人:", "O'Brien 张",
                                           "收件人:", "快递单号:EM123456799CN", ""}));
    // The current number becomes the digits between the EM and CN of the typed number.
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {kTemplate}).toString(),
             QString("123456799"));

    // The next waybill takes the next serial.
    QCOMPARE(WaybillSaver(*db, kUser).saveWaybill(draft).serial, 2);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), 1);
}

void TestWaybillSaver::chooserAndNameBoxShareOneColumn_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<Items>("values");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<QString>("recipient");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        // A contact picked in a chooser fills both editors.
        QTest::newRow(qPrintable(e + "picked into both"))
            << int(engine) << Items{{0, "张三"}, {1, "张三"}, {19, "李四"}, {20, "李四"}} << "张三"
            << "李四";
        // When the two differ, the name box's value is stored and becomes the new contact.
        QTest::newRow(qPrintable(e + "name boxes win"))
            << int(engine) << Items{{0, "chooser"}, {1, "张三"}, {19, "chooser"}, {20, "李四"}} << "张三"
            << "李四";
    }
}

void TestWaybillSaver::chooserAndNameBoxShareOneColumn()
{
    QFETCH(int, engine);
    QFETCH(Items, values);
    QFETCH(QString, sender);
    QFETCH(QString, recipient);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    const WaybillSaveResult saved = WaybillSaver(*db, kUser).saveWaybill(draftOf(values));
    QVERIFY2(saved.done(), qPrintable(saved.message));
    const std::optional<WaybillRecord> stored = WaybillStore(*db).read(saved.serial);
    // The waybill's ZY1 and DW1 columns and the new contacts all take the single chosen name.
    QCOMPARE(stored->text("ZY1"), sender);
    QCOMPARE(stored->text("DW1"), recipient);
    QCOMPARE(db->scalar("SELECT ZY1 FROM Ztype WHERE FLGroup='00000'").toString(), sender);
    QCOMPARE(db->scalar("SELECT DW1 FROM Btype WHERE FLGroup='00000'").toString(), recipient);
}

void TestWaybillSaver::knownContactsAreNotAddedAgain()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    // A recipient group row of that name, a sender contact in an address-book group.
    db->exec("INSERT INTO Btype(FLCode,FLGroup,PaLi,YN,DW1) VALUES(?,?,?,?,?)",
             {"0000000000000001", "00000000", 1, true, "李四"});
    db->exec("INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1) VALUES(?,?,?,?,?)",
             {"0000000000000001", "00000000", 1, false, "张三"});
    const WaybillSaver saver(*db, kUser);
    // Neither name is added, since each is found in its table whatever group it sits in.
    QVERIFY(saver.saveWaybill(draftOf(namedParties())).done());
    // The administrator, outside the tree, is a known sender too; surrounding blanks do not
    // make a new name.
    QVERIFY(saver.saveWaybill(draftOf(namedParties(" 管理员 ", "李四"))).done());
    // Ztype still holds only the administrator and the seeded sender, Btype the seeded row; each
    // save added one waybill.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype"), 2);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 2);

    // The quick save looks in the quick-save group only, so the same names are added there once.
    QVERIFY(saver.quickSaveSender(draftOf(namedParties())).done());
    QVERIFY(saver.quickSaveRecipient(draftOf(namedParties())).done());
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype WHERE FLGroup='00000' AND ZY1='张三'"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype WHERE FLGroup='00000' AND DW1='李四'"), 1);
    // ... and the waybill save finds them there from now on.
    QVERIFY(saver.saveWaybill(draftOf(namedParties())).done());
    // Each table grew by one from the quick saves only; the last waybill save added no contact.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype"), 3);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), 2);
}

void TestWaybillSaver::numberIsRememberedOnlyWhenTheTemplateNumbers_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("autoNumber");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("current");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        // Each row gives AutoNo, the typed number and the current number expected afterwards.
        QTest::newRow(qPrintable(e + "numbered")) << int(engine) << true << "EM987654325CN"
                                                  << "987654325";
        QTest::newRow(qPrintable(e + "typed by the user")) << int(engine) << true << "XY00000017ZZ"
                                                           << "00000017";
        // A cleared number field leaves the seeded 123456785.
        QTest::newRow(qPrintable(e + "number field cleared")) << int(engine) << true << ""
                                                              << "123456785";
        // With AutoNo off even a well-formed number is not stored.
        QTest::newRow(qPrintable(e + "numbering off")) << int(engine) << false << "EM987654325CN"
                                                       << "123456785";
    }
}

void TestWaybillSaver::numberIsRememberedOnlyWhenTheTemplateNumbers()
{
    QFETCH(int, engine);
    QFETCH(bool, autoNumber);
    QFETCH(QString, number);
    QFETCH(QString, current);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    // The update touches every ReportExp row, here only the seeded one.
    db->exec("UPDATE ReportExp SET AutoNo=?", {autoNumber});
    Items values = namedParties();
    values[ItemCatalogue::kWaybillNumber] = number;
    QVERIFY(WaybillSaver(*db, kUser).saveWaybill(draftOf(values)).done());
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp WHERE FullName=?", {kTemplate}).toString(), current);
    // The log records the typed number whether or not it was remembered; index 7 is Val5.
    QCOMPARE(lastLogRow(*db).at(7), "快递单号:" + number);
}

void TestWaybillSaver::failingStepRollsEverythingBack_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<QString>("droppedTable");
    for (Engine engine : testEngines())
        for (const char* table : {"ExpressList", "CaZuLog"})
            QTest::newRow(qPrintable(engineName(engine) + " without " + table))
                << int(engine) << QString(table);
}

// The contacts are added before the waybill row and the number and log row after it: a statement
// failing at either end leaves nothing of the save.
void TestWaybillSaver::failingStepRollsEverythingBack()
{
    QFETCH(int, engine);
    QFETCH(QString, droppedTable);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    // Dropping a table makes the statement that writes to it fail: ExpressList hits the waybill
    // row after the contacts, CaZuLog the last step after the number.
    db->exec("DROP TABLE " + droppedTable);
    Items values = namedParties();
    values[ItemCatalogue::kWaybillNumber] = "EM987654325CN";
    // The saver warns when it rolls back; ignoreMessage expects that warning and fails the test if
    // it is never emitted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("change rolled back"));
    const WaybillSaveResult saved = WaybillSaver(*db, kUser).saveWaybill(draftOf(values));
    QCOMPARE(int(saved.status), int(ChangeResult::Status::Failed));
    QCOMPARE(saved.message, QString("保存不成功"));
    // Ztype back to only the administrator and Btype empty show the new contacts were undone, and
    // the number is the seeded one.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype"), 1);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), 0);
    QCOMPARE(db->scalar("SELECT Numbe FROM ReportExp").toString(), QString("123456785"));
    // The table that was not dropped must also hold no row of this save.
    const QString kept = droppedTable == "CaZuLog" ? "ExpressList" : "CaZuLog";
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM " + kept), 0);
}

void TestWaybillSaver::quickSaveAddsOneContact_data()
{
    addEngineAndSideRows();
}

void TestWaybillSaver::quickSaveAddsOneContact()
{
    QFETCH(int, engine);
    QFETCH(bool, senderSide);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    const int first = senderSide ? ItemCatalogue::kSenderChooser : ItemCatalogue::kRecipientChooser;
    Items values;
    // Item first + n gets a text carrying n, for n from 0 to 16; the name box, first + 1, then
    // gets a real name.
    for (int item = first; item <= first + 16; ++item)
        values[item] = QStringLiteral("项%1 'q'").arg(item - first);
    values[first + 1] = "王五";
    const QString table = senderSide ? "Ztype" : "Btype";
    // The third constructor argument becomes BillName in the log.
    const WaybillSaver saver(*db, kUser, "快递开单2");

    const WaybillSaveResult saved = quickSave(saver, senderSide, draftOf(values));
    QVERIFY2(saved.done(), qPrintable(saved.message));
    QCOMPARE(saved.message, QString("保存成功"));
    // The first new contact in the quick-save group gets code 00001.
    QCOMPARE(saved.contactCode, QString("00001"));
    QStringList expected{"00000", "1", "0", "王五"};
    for (int n = 2; n <= 16; ++n)
        expected << QStringLiteral("项%1 'q'").arg(n);
    expected << "ww";
    QCOMPARE(contactRow(*db, table, "00001"), expected);
    // The quick-save log holds the code, the name and fields 2 to 4.
    QCOMPARE(lastLogRow(*db),
             (QStringList{"基本", "快递开单2", kUser, senderSide ? "保存寄件人" : "保存收件人",
                          "FLCode:00001", "王五", "项2 'q'", "项3 'q'", "项4 'q'"}));
    // A quick save writes no waybill.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 0);

    values[first + 1] = "赵六";
    const WaybillSaveResult next = quickSave(saver, senderSide, draftOf(values));
    QCOMPARE(next.contactCode, QString("00002"));
    // The second contact gets code 00002 and PaLi 2, the next place in the group.
    QCOMPARE(contactRow(*db, table, "00002").at(1), QString("2"));
}

void TestWaybillSaver::quickSaveReadsPlacedItemsOnly_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("senderSide");
    QTest::addColumn<bool>("chooserPlaced");
    QTest::addColumn<bool>("nameBoxPlaced");
    QTest::addColumn<QString>("name");
    for (Engine engine : testEngines())
        for (bool sender : {true, false}) {
            const QString row = engineName(engine) + (sender ? " sender " : " recipient ");
            QTest::newRow(qPrintable(row + "both placed")) << int(engine) << sender << true << true << "名字";
            QTest::newRow(qPrintable(row + "chooser only"))
                << int(engine) << sender << true << false << "选择";
            QTest::newRow(qPrintable(row + "name box only"))
                << int(engine) << sender << false << true << "名字";
        }
}

void TestWaybillSaver::quickSaveReadsPlacedItemsOnly()
{
    QFETCH(int, engine);
    QFETCH(bool, senderSide);
    QFETCH(bool, chooserPlaced);
    QFETCH(bool, nameBoxPlaced);
    QFETCH(QString, name);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    const int first = senderSide ? ItemCatalogue::kSenderChooser : ItemCatalogue::kRecipientChooser;
    // Chooser, name box, company and field 9 all hold values, but only field 9 and whichever of
    // chooser and name box the row asks for are placed.
    WaybillDraft draft =
        draftOf({{first, "选择"}, {first + 1, "名字"}, {first + 2, "单位"}, {first + 9, "手机"}});
    draft.placedItems = {first + 9};
    if (chooserPlaced)
        draft.placedItems << first;
    if (nameBoxPlaced)
        draft.placedItems << first + 1;
    const WaybillSaveResult saved = quickSave(WaybillSaver(*db, kUser), senderSide, draft);
    QVERIFY2(saved.done(), qPrintable(saved.message));
    const QStringList row = contactRow(*db, senderSide ? "Ztype" : "Btype", saved.contactCode);
    // With both placed the name box wins, with one placed its value is used; the unplaced company
    // stays empty while field 9 lands at row index 11.
    QCOMPARE(row.at(3), name);
    QCOMPARE(row.at(4), QString()); // the company is not placed
    QCOMPARE(row.at(11), QString("手机"));
}

void TestWaybillSaver::quickSaveRefusals_data()
{
    QTest::addColumn<int>("engine");
    QTest::addColumn<bool>("senderSide");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    for (Engine engine : testEngines()) {
        const QString e = engineName(engine) + " ";
        QTest::newRow(qPrintable(e + "sender empty")) << int(engine) << true << " "
                                                      << "【寄件人】不能为空";
        QTest::newRow(qPrintable(e + "recipient empty")) << int(engine) << false << ""
                                                         << "【收件人】不能为空";
        QTest::newRow(qPrintable(e + "sender twice")) << int(engine) << true << "O'Neil"
                                                      << "已有相同寄件人的【O'Neil】";
        // The leading blank is trimmed, so this matches the name saved before.
        QTest::newRow(qPrintable(e + "recipient twice")) << int(engine) << false << " O'Neil"
                                                         << "已经相同收件人的【O'Neil】";
    }
}

void TestWaybillSaver::quickSaveRefusals()
{
    QFETCH(int, engine);
    QFETCH(bool, senderSide);
    QFETCH(QString, name);
    QFETCH(QString, message);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    const WaybillSaver saver(*db, kUser);
    // For the duplicate rows a first quick save stores the name on that side, so the second
    // attempt is refused; blank rows skip this step.
    if (!name.trimmed().isEmpty())
        QVERIFY(quickSave(saver, senderSide, draftOf(namedParties("O'Neil", "O'Neil"))).done());
    const QStringList before = databaseState(*db);
    const WaybillSaveResult saved = quickSave(saver, senderSide, draftOf(namedParties(name, name)));
    QCOMPARE(int(saved.status), int(ChangeResult::Status::Refused));
    QCOMPARE(saved.message, message);
    QCOMPARE(databaseState(*db), before);
}

void TestWaybillSaver::failingQuickSaveAddsNothing()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    // With the log table gone the recipient insert is rolled back, leaving Btype empty.
    db->exec("DROP TABLE CaZuLog");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("change rolled back"));
    const WaybillSaveResult saved = WaybillSaver(*db, kUser).quickSaveRecipient(draftOf(namedParties()));
    QCOMPARE(int(saved.status), int(ChangeResult::Status::Failed));
    QCOMPARE(saved.message, QString("保存不成功"));
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), 0);
}

// The code "99999" ends the quick-save group: a quick save of a new contact has no code left
// and is refused, changing nothing. A waybill is saved all the same: its new contact is left out
// of the address book with a notice, for the sender and the recipient alike.
void TestWaybillSaver::fullQuickSaveGroupLeavesContactsOut()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = saveDatabase(scratch);
    // A row coded 99999 in group 00000 is added to each table, with the same name in both.
    for (const char* table : {"Ztype", "Btype"})
        db->exec(QStringLiteral("INSERT INTO %1(FLCode,FLGroup,PaLi,YN,%2) VALUES(?,?,?,?,?)")
                     .arg(table, QString(table) == "Ztype" ? "ZY1" : "DW1"),
                 {"99999", "00000", 1, false, "最后"});
    const WaybillSaver saver(*db, kUser);
    const QString full = QStringLiteral("编码【FLCode】已为99999最大值,请分类后在子类增加");
    const QStringList before = databaseState(*db);
    // Both quick saves are refused with the same message, and the snapshot below shows nothing
    // changed.
    for (const WaybillSaveResult& saved : {saver.quickSaveSender(draftOf(namedParties())),
                                           saver.quickSaveRecipient(draftOf(namedParties()))}) {
        QCOMPARE(int(saved.status), int(ChangeResult::Status::Refused));
        QCOMPARE(saved.message, full);
    }
    QCOMPARE(databaseState(*db), before);

    // A known sender and a new recipient; then a new sender and a new recipient.
    const int senders = count(*db, "SELECT COUNT(*) FROM Ztype");
    const int recipients = count(*db, "SELECT COUNT(*) FROM Btype");
    // The sender matches the 99999 row and is known, so only the recipient is left out, with one
    // notice added to the success message after a newline.
    const WaybillSaveResult first = saver.saveWaybill(draftOf(namedParties("最后", "新人")));
    QVERIFY(first.done());
    const QString recipientLeftOut = QStringLiteral(
        "开单新增的编码已用到99999，收件人【新人】没有存入通讯录，请把开单新增里的联系人分类后再存");
    QCOMPARE(first.notices, QStringList{recipientLeftOut});
    QCOMPARE(first.message, QStringLiteral("保存成功\n") + recipientLeftOut);
    // Two new names give two notices, the sender's first.
    const WaybillSaveResult second = saver.saveWaybill(draftOf(namedParties("新寄件人", "又一人")));
    QVERIFY(second.done());
    QCOMPARE(second.notices.size(), 2);
    QVERIFY(second.notices.first().contains(QStringLiteral("寄件人【新寄件人】")));
    // Both waybills are stored and logged while neither contact table grows.
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM ExpressList"), 2);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Btype"), recipients);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM Ztype"), senders);
    QCOMPARE(count(*db, "SELECT COUNT(*) FROM CaZuLog WHERE Val1='保存'"), 2);
    // Known names on both sides, the seeded rows, give no notice.
    QVERIFY(saver.saveWaybill(draftOf(namedParties("最后", "最后"))).notices.isEmpty());
}

// No GUI application object is needed for database saves.
QTEST_GUILESS_MAIN(TestWaybillSaver)
#include "tst_waybill_saver.moc"
