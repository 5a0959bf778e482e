/*
 * Checks ItemCatalogue, the fixed binding of each form item index to an editor kind and a saved
 * column name, both alone and against the catalogue seeded into the ReportItem table. Binding rows
 * compare kindOf and columnOf for chosen indexes, including the ends of each block and indexes
 * outside the catalogue. Other tests cover the list of saved columns with its reverse lookup, a
 * seeded database on each engine that must match the bundled resource rows item by item, how
 * loadItemCatalogue reads raw rows, and the round trip of kind names through text.
 */
#include "engine_rows.h"
#include "waybill/item_catalogue.h"
#include "waybill_fixture.h"

#include <QSet>
#include <QtTest>

using namespace parvel;
using namespace parvel::test;

class TestItemCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void binding_data();
    void binding();
    void savedColumns();
    void seededCatalogueMatchesTheBinding_data() { addEngineRows(); }
    void seededCatalogueMatchesTheBinding();
    void loadSkipsEmptyNamesAndOrdersByPaLi_data() { addEngineRows(); }
    void loadSkipsEmptyNamesAndOrdersByPaLi();
    void kindTexts();
};

void TestItemCatalogue::binding_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("column");
    // The chooser and name box of each contact share one column: ZY1 for items 0 and 1, DW1 for 19
    // and 20.
    QTest::newRow("sender chooser") << 0 << "ComboBox"
                                    << "ZY1";
    QTest::newRow("sender name") << 1 << "Edit"
                                 << "ZY1";
    QTest::newRow("sender company") << 2 << "ComboBox"
                                    << "ZY2";
    QTest::newRow("sender town") << 7 << "ComboBox"
                                 << "ZY7";
    QTest::newRow("sender address") << 8 << "Edit"
                                    << "ZY8";
    QTest::newRow("sending time") << 17 << "Edit"
                                  << "ZY17";
    QTest::newRow("sender signature") << 18 << "ComboBox"
                                      << "ZY18";
    // Columns run in blocks: ZY for items 0 to 18, DW for 19 to 36, QT for 37 to 57, QY for 58 to
    // 73, ZDY for 74 to 83 and GX for 84 to 103, each counting from 1, so item 26 is DW7.
    QTest::newRow("recipient chooser") << 19 << "ComboBox"
                                       << "DW1";
    QTest::newRow("recipient name") << 20 << "Edit"
                                    << "DW1";
    QTest::newRow("recipient town") << 26 << "ComboBox"
                                    << "DW7";
    QTest::newRow("recipient address") << 27 << "Edit"
                                       << "DW8";
    QTest::newRow("routing mark") << 36 << "Edit"
                                  << "DW17";
    QTest::newRow("goods") << 37 << "ComboBox"
                           << "QT1";
    QTest::newRow("remark") << 39 << "ComboBox"
                            << "QT3";
    QTest::newRow("waybill number") << 40 << "Edit"
                                    << "QT4";
    QTest::newRow("amount payable") << 54 << "Edit"
                                    << "QT18";
    QTest::newRow("cod in capitals") << 57 << "Edit"
                                     << "QT21";
    QTest::newRow("calendar") << 58 << "DateTimePicker"
                              << "QY1";
    QTest::newRow("year") << 59 << "Edit"
                          << "QY2";
    QTest::newRow("hour") << 62 << "Edit"
                          << "QY5";
    QTest::newRow("yi digit") << 63 << "Edit"
                              << "QY6";
    QTest::newRow("fen digit") << 73 << "Edit"
                               << "QY16";
    QTest::newRow("first free field") << 74 << "Edit"
                                      << "ZDY1";
    QTest::newRow("last free field") << 83 << "Edit"
                                     << "ZDY10";
    QTest::newRow("first tick box") << 84 << "CheckBox"
                                    << "GX1";
    QTest::newRow("last tick box") << 103 << "CheckBox"
                                   << "GX20";
    // An index outside the catalogue gets kind Edit and an empty column.
    QTest::newRow("past the end") << 104 << "Edit"
                                  << "";
    QTest::newRow("negative") << -1 << "Edit"
                              << "";
}

void TestItemCatalogue::binding()
{
    QFETCH(int, index);
    // QTEST compares with the current row's column of that name.
    QTEST(itemKindText(ItemCatalogue::kindOf(index)), "kind");
    QTEST(ItemCatalogue::columnOf(index), "column");
}

void TestItemCatalogue::savedColumns()
{
    const QStringList columns = ItemCatalogue::savedColumns();
    // 104 items, two pairs share a column.
    QCOMPARE(columns.size(), 102);
    // The set is as large as the list, so no column is saved twice.
    QCOMPARE(QSet<QString>(columns.begin(), columns.end()).size(), 102);
    QCOMPARE(columns.first(), QString("ZY1"));
    QCOMPARE(columns.last(), QString("GX20"));
    // Reading a waybill back puts the shared name columns into the name boxes.
    QCOMPARE(ItemCatalogue::indexOfColumn("ZY1"), ItemCatalogue::kSenderName);
    // Lookup ignores case, so dw1 finds the recipient name box; PaLi is no item column and gives
    // -1.
    QCOMPARE(ItemCatalogue::indexOfColumn("dw1"), ItemCatalogue::kRecipientName);
    QCOMPARE(ItemCatalogue::indexOfColumn("QY1"), ItemCatalogue::kCalendar);
    QCOMPARE(ItemCatalogue::indexOfColumn("GX20"), 103);
    QCOMPARE(ItemCatalogue::indexOfColumn("PaLi"), -1);
}

void TestItemCatalogue::seededCatalogueMatchesTheBinding()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = catalogueDatabase(scratch);
    const QList<CatalogueItem> items = loadItemCatalogue(*db);
    // Each resource row holds the item name at position 2 and its column at position 3.
    const QList<QStringList> resource = catalogueResourceRows();
    QCOMPARE(items.size(), ItemCatalogue::kItemCount);
    QCOMPARE(resource.size(), ItemCatalogue::kItemCount);
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items.at(i).name, resource.at(i).at(2));
        QCOMPARE(items.at(i).kind, ItemCatalogue::kindOf(i));
        QCOMPARE(ItemCatalogue::columnOf(i), resource.at(i).at(3));
    }
    // The names the program compares.
    const QList<QPair<int, QString>> compared{{0, "寄件人选择器▼"},
                                              {2, "寄件人单位▼"},
                                              {19, "收件人选择器▼"},
                                              {37, "物品内容▼"},
                                              {54, "应付款"},
                                              {56, "代收款"},
                                              {58, "日历表选择器▼"},
                                              {59, "年"},
                                              {62, "时"},
                                              {63, "亿"},
                                              {73, "分"}};
    // Each of these names must sit at exactly its index in the loaded catalogue.
    for (const auto& [index, name] : compared)
        QCOMPARE(items.at(index).name, name);
}

void TestItemCatalogue::loadSkipsEmptyNamesAndOrdersByPaLi()
{
    QFETCH(int, engine);
    ScratchDatabase scratch{Engine(engine)};
    auto db = scratch.connect();
    createSchema(*db, DatabaseRole::Main);
    // Rows go in out of PaLi order, with one empty name at 20, which must be skipped.
    const QString sql = QStringLiteral("INSERT INTO ReportItem(PaLi,ItemLX,ItemName) VALUES(?,?,?)");
    db->exec(sql, {30, "Edit", "寄件人"});
    db->exec(sql, {10, "ComboBox", "寄件人选择器▼"});
    db->exec(sql, {20, "Edit", ""});
    // A damaged kind falls back to the kind bound to its index (2: ComboBox).
    db->exec(sql, {40, "Memo", "收件人"});
    const QList<CatalogueItem> items = loadItemCatalogue(*db);
    // Three rows remain, ordered 10, 30, 40 by PaLi.
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0).name, QString("寄件人选择器▼"));
    QCOMPARE(items.at(0).kind, ItemKind::ComboBox);
    QCOMPARE(items.at(1).name, QString("寄件人"));
    QCOMPARE(items.at(2).name, QString("收件人"));
    QCOMPARE(items.at(2).kind, ItemKind::ComboBox);
}

void TestItemCatalogue::kindTexts()
{
    for (ItemKind kind : {ItemKind::Edit, ItemKind::ComboBox, ItemKind::DateTimePicker, ItemKind::CheckBox})
        QCOMPARE(itemKindFromText(itemKindText(kind)), std::optional<ItemKind>(kind));
    // Text that names no kind gives nullopt.
    QCOMPARE(itemKindFromText("Memo"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestItemCatalogue)
#include "tst_item_catalogue.moc"
