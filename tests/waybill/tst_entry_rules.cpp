/*
 * Exercises EntryRules, a set of static rules for the waybill entry form: which items a contact
 * fills, which search or list an item uses, how dates, hours, amounts and digit boxes are written,
 * and how a draft or a new waybill is built. Most tests are data-driven: a _data slot lists rows
 * of inputs and expected results, and the matching slot fetches one row and compares a single
 * static call. Item numbers are the form's fixed indexes; the recipient block repeats the sender
 * block 19 items later, as the fill, paste and cascade tables show.
 */
#include "common/amount_in_capitals.h"
#include "waybill/entry_rules.h"
#include "waybill/item_catalogue.h"
#include "waybill/template_store.h"

#include <QtTest>

using namespace parvel;

using ItemLists = QList<QList<int>>;
// QTest columns can hold only registered types, so these declarations are needed for the
// list-of-targets, list-of-lists and optional-string columns below.
Q_DECLARE_METATYPE(QList<FillTarget>)
Q_DECLARE_METATYPE(ItemLists)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestEntryRules : public QObject
{
    Q_OBJECT

private slots:
    void digitToCapital_data();
    void digitToCapital();
    void templateChoiceIndex_data();
    void templateChoiceIndex();
    void contactFillTargets_data();
    void contactFillTargets();
    void pasteTargets_data();
    void pasteTargets();
    void searchTargets_data();
    void searchTargets();
    void searchHeadersName8Fields();
    void cascadeItems_data();
    void cascadeItems();
    void referenceLists_data();
    void referenceLists();
    void dateParts_data();
    void dateParts();
    void amountReaction_data();
    void amountReaction();
    void capitalDigitBoxes_data();
    void capitalDigitBoxes();
    void numberProposal_data();
    void numberProposal();
    void draftTakesEveryEditorByKind();
    void newWaybillIsCompletedAsTheWindowDoes_data();
    void newWaybillIsCompletedAsTheWindowDoes();
};

void TestEntryRules::digitToCapital_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Digit d maps to the character at index d of this string, so 7 gives 柒.
    const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    for (int d = 0; d <= 9; ++d)
        QTest::addRow("digit %d", d) << QString::number(d) << QString(numerals.at(d));
    // Only text that is wholly digits and readable as a whole number has its first digit replaced:
    // 12 gives 壹 followed by the untouched 2.
    QTest::newRow("first digit of a number") << "12"
                                             << "壹2";
    // A leading sign, as in -3 or +7, leaves the text as it is.
    QTest::newRow("minus sign first") << "-3"
                                      << "-3";
    QTest::newRow("plus sign first") << "+7"
                                     << "+7";
    QTest::newRow("letter") << "a"
                            << "a";
    QTest::newRow("capital already") << "叁"
                                     << "叁";
    QTest::newRow("empty") << ""
                           << "";
    // A point or a trailing blank also keeps the text unchanged.
    QTest::newRow("decimal") << "3.5"
                             << "3.5";
    QTest::newRow("blank inside") << "3 "
                                  << "3 ";
    // Eleven nines are too large to read as a whole number, so they stay as typed.
    QTest::newRow("beyond a whole number") << "99999999999"
                                           << "99999999999";
}

void TestEntryRules::digitToCapital()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(EntryRules::digitToCapital(text), expected);
}

void TestEntryRules::templateChoiceIndex_data()
{
    // The separator sits in the chooser list between templates and is never a template itself.
    const QString sep = TemplateStore::kChoiceSeparator;
    QTest::addColumn<QStringList>("choices");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("expected");
    QTest::newRow("a template") << QStringList{"A", sep, "B"} << 2 << 2;
    // Choosing the separator at index 2 gives 1, the template just above it.
    QTest::newRow("separator gives the one above") << QStringList{"A", "C", sep, "B"} << 2 << 1;
    // With nothing above, a separator at the top gives the template below it.
    QTest::newRow("separator first gives the one below") << QStringList{sep, "B", "D"} << 0 << 1;
    QTest::newRow("separator last") << QStringList{"A", sep} << 1 << 0;
    // With no template on either side, and for an index outside the list or -1, the result is -1.
    QTest::newRow("separator alone") << QStringList{sep} << 0 << -1;
    QTest::newRow("beyond the list") << QStringList{"A", sep} << 5 << -1;
    QTest::newRow("none chosen") << QStringList{"A", sep} << -1 << -1;
}

void TestEntryRules::templateChoiceIndex()
{
    QFETCH(QStringList, choices);
    QFETCH(int, chosen);
    QFETCH(int, expected);
    QCOMPARE(EntryRules::templateChoiceIndex(choices, chosen), expected);
}

void TestEntryRules::contactFillTargets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<FillTarget>>("expected");
    // Name into chooser and name box, then fields 2..16 into the items after the name box.
    QList<FillTarget> sender{{0, 1}, {1, 1}};
    // The recipient chooser is item 19 and its name box 20; each field f from 2 to 16 goes to item
    // 19 + f.
    QList<FillTarget> recipient{{19, 1}, {20, 1}};
    // Field 5, for example, goes to item 5 for the sender and to item 24 for the recipient.
    for (int field = 2; field <= 16; ++field) {
        sender << FillTarget{field, field};
        recipient << FillTarget{19 + field, field};
    }
    QTest::newRow("sender") << int(ContactKind::Sender) << sender;
    QTest::newRow("recipient") << int(ContactKind::Recipient) << recipient;
}

void TestEntryRules::contactFillTargets()
{
    QFETCH(int, kind);
    QFETCH(QList<FillTarget>, expected);
    const QList<FillTarget> targets = EntryRules::contactFillTargets(ContactKind(kind));
    // Two name targets plus fifteen fields give 17.
    QCOMPARE(targets.size(), 17);
    QCOMPARE(targets, expected);
    // Sixteen items besides the chooser, none after the remark.
    QCOMPARE(targets.last().item, kind == int(ContactKind::Sender) ? 16 : 35);
}

void TestEntryRules::pasteTargets_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<ItemLists>("expected");
    // company, contact, province, city, town, address, mobile, telephone, postcode
    QTest::newRow("sender") << int(ContactKind::Sender)
                            << ItemLists{{2}, {0, 1}, {5}, {6}, {7}, {8}, {9}, {10}, {12}};
    // Each recipient item is the sender item plus 19: 2 becomes 21, 0 and 1 become 19 and 20, 12
    // becomes 31; items 11 and 30 get nothing pasted.
    QTest::newRow("recipient") << int(ContactKind::Recipient)
                               << ItemLists{{21}, {19, 20}, {24}, {25}, {26}, {27}, {28}, {29}, {31}};
}

void TestEntryRules::pasteTargets()
{
    QFETCH(int, kind);
    QFETCH(ItemLists, expected);
    QCOMPARE(EntryRules::pasteTargets(ContactKind(kind)), expected);
}

void TestEntryRules::searchTargets_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("searches");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("field");
    // Only chooser and company items have a search target: the chooser searches field 1 and the
    // company field 2.
    QTest::newRow("sender chooser") << 0 << true << int(ContactKind::Sender) << 1;
    QTest::newRow("sender company") << 2 << true << int(ContactKind::Sender) << 2;
    QTest::newRow("recipient chooser") << 19 << true << int(ContactKind::Recipient) << 1;
    QTest::newRow("recipient company") << 21 << true << int(ContactKind::Recipient) << 2;
    QTest::newRow("sender name box") << 1 << false << 0 << 0;
    QTest::newRow("recipient name box") << 20 << false << 0 << 0;
    QTest::newRow("goods") << 37 << false << 0 << 0;
}

void TestEntryRules::searchTargets()
{
    QFETCH(int, item);
    QFETCH(bool, searches);
    const auto target = EntryRules::searchTarget(item);
    QCOMPARE(target.has_value(), searches);
    // Rows without a target are checked only for has_value; their kind and field columns are never
    // fetched.
    if (!searches)
        return;
    QFETCH(int, kind);
    QFETCH(int, field);
    QCOMPARE(int(target->kind), kind);
    QCOMPARE(target->field, field);
}

void TestEntryRules::searchHeadersName8Fields()
{
    const QStringList sender = EntryRules::searchHeaders(ContactKind::Sender);
    const QStringList recipient = EntryRules::searchHeaders(ContactKind::Recipient);
    // Nine headers: the first is not checked, the other eight follow the order of searchFields,
    // whose eight field numbers skip 3 and 4.
    QCOMPARE(sender.size(), 9);
    QCOMPARE(sender.mid(1), QStringList({"寄件人", "寄件单位", "寄件省份", "寄件市区", "寄件区镇", "寄件地址",
                                         "寄件手机", "寄件电话"}));
    QCOMPARE(recipient.mid(1), QStringList({"收件人", "收件单位", "收件省份", "收件市区", "收件区镇",
                                            "收件地址", "收件手机", "收件电话"}));
    QCOMPARE(EntryRules::searchFields(), QList<int>({1, 2, 5, 6, 7, 8, 9, 10}));
}

void TestEntryRules::cascadeItems_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("city");
    QTest::addColumn<int>("town");
    QTest::addColumn<int>("province");
    // A province item gives its city and town items but no province; a city gives its town and its
    // province; a town or an address gives -1 for all three.
    QTest::newRow("sender province") << 5 << 6 << 7 << -1;
    QTest::newRow("sender city") << 6 << -1 << 7 << 5;
    // The recipient items 24, 25 and 26 behave as the sender items 5, 6 and 7.
    QTest::newRow("recipient province") << 24 << 25 << 26 << -1;
    QTest::newRow("recipient city") << 25 << -1 << 26 << 24;
    QTest::newRow("town") << 7 << -1 << -1 << -1;
    QTest::newRow("address") << 8 << -1 << -1 << -1;
}

void TestEntryRules::cascadeItems()
{
    QFETCH(int, item);
    QFETCH(int, city);
    QFETCH(int, town);
    QFETCH(int, province);
    QCOMPARE(EntryRules::cityItemOf(item), city);
    QCOMPARE(EntryRules::townItemOf(item), town);
    QCOMPARE(EntryRules::provinceItemOf(item), province);
}

void TestEntryRules::referenceLists_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("list");
    // referenceListOf names the list an item draws from; both country items share 国家, and items
    // with no list give an empty string.
    QTest::newRow("origin") << 3 << "始发站";
    QTest::newRow("destination") << 22 << "目的站";
    QTest::newRow("sender country") << 4 << "国家";
    QTest::newRow("recipient country") << 23 << "国家";
    QTest::newRow("signature") << 18 << "寄件人签名";
    QTest::newRow("goods") << 37 << "物品内容";
    QTest::newRow("clerk") << 38 << "收件员";
    QTest::newRow("remark") << 39 << "备注";
    QTest::newRow("province has no reference list") << 5 << "";
    QTest::newRow("chooser") << 0 << "";
}

void TestEntryRules::referenceLists()
{
    QFETCH(int, item);
    QFETCH(QString, list);
    QCOMPARE(EntryRules::referenceListOf(item), list);
}

void TestEntryRules::dateParts_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<std::optional<QString>>("expected");
    // Items 59, 60 and 61 take year, month and day from the date, with month and day padded to two
    // digits; the hour 62 and the calendar 58 give no part.
    QTest::newRow("year") << 59 << std::optional<QString>("2026");
    QTest::newRow("month with zero") << 60 << std::optional<QString>("03");
    QTest::newRow("day with zero") << 61 << std::optional<QString>("05");
    QTest::newRow("hour is not a date part") << 62 << std::optional<QString>();
    QTest::newRow("calendar") << 58 << std::optional<QString>();
}

void TestEntryRules::dateParts()
{
    QFETCH(int, item);
    QFETCH(std::optional<QString>, expected);
    QCOMPARE(EntryRules::datePart(item, QDate(2026, 3, 5)), expected);
    // hourText pads the hour to two digits, so 7:45 gives 07.
    QCOMPARE(EntryRules::hourText(QTime(7, 45)), QString("07"));
}

void TestEntryRules::amountReaction_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("target");
    QTest::addColumn<std::optional<QString>>("capitals");
    // capitalsItemOf pairs 54 with 55 and 56 with 57; amountCapitals writes the number in
    // capitals, and 1001 shows the zero between thousands and ones.
    QTest::newRow("payable") << 54 << "123.5" << 55 << std::optional<QString>(amountInCapitals(123.5));
    QTest::newRow("cash on delivery") << 56 << "1001" << 57 << std::optional<QString>("壹仟零壹元整");
    // Blanks around the number are ignored, while text that is no number or is empty gives no
    // capitals.
    QTest::newRow("blanks around") << 54 << " 8 " << 55 << std::optional<QString>(amountInCapitals(8));
    QTest::newRow("not a number") << 54 << "12元" << 55 << std::optional<QString>();
    QTest::newRow("empty") << 56 << "" << 57 << std::optional<QString>();
    // The capitals item has no capitals item of its own, but amountCapitals looks only at the
    // text, so 5 still gives capitals.
    QTest::newRow("capitals item itself") << 55 << "5" << -1 << std::optional<QString>(amountInCapitals(5));
}

void TestEntryRules::amountReaction()
{
    QFETCH(int, item);
    QFETCH(QString, text);
    QFETCH(int, target);
    QFETCH(std::optional<QString>, capitals);
    QCOMPARE(EntryRules::capitalsItemOf(item), target);
    QCOMPARE(EntryRules::amountCapitals(text), capitals);
}

void TestEntryRules::capitalDigitBoxes_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("isDigitBox");
    QTest::addColumn<int>("next");
    // Items 63 to 73 are the digit boxes from 亿 to 分; each one's next is the item after it, and 73
    // as the last gives -1.
    QTest::newRow("亿") << 63 << true << 64;
    QTest::newRow("角") << 72 << true << 73;
    QTest::newRow("分 is last") << 73 << true << -1;
    // Items 62 and 74 lie just outside the digit boxes and have no next box.
    QTest::newRow("hour") << 62 << false << -1;
    QTest::newRow("free field") << 74 << false << -1;
}

void TestEntryRules::capitalDigitBoxes()
{
    QFETCH(int, item);
    QFETCH(bool, isDigitBox);
    QFETCH(int, next);
    QCOMPARE(EntryRules::isCapitalDigitItem(item), isDigitBox);
    QCOMPARE(EntryRules::nextCapitalDigitItem(item), next);
}

void TestEntryRules::numberProposal_data()
{
    QTest::addColumn<bool>("placed");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("proposes");
    // A number is proposed only when the number item is placed and the waybill is new, not loaded.
    QTest::newRow("placed, new waybill") << true << false << true;
    QTest::newRow("placed, saved waybill keeps its number") << true << true << false;
    QTest::newRow("not placed") << false << false << false;
    QTest::newRow("not placed, saved") << false << true << false;
}

void TestEntryRules::numberProposal()
{
    QFETCH(bool, placed);
    QFETCH(bool, loading);
    QFETCH(bool, proposes);
    QCOMPARE(EntryRules::proposesNumber(placed, loading), proposes);
}

void TestEntryRules::draftTakesEveryEditorByKind()
{
    QList<EditorValue> editors;
    // Each editor gets text, date and tick all set, so the draft must pick one value per item by
    // its kind.
    for (int item = 0; item < ItemCatalogue::kItemCount; ++item) {
        EditorValue value;
        value.index = item;
        value.kind = ItemCatalogue::kindOf(item);
        value.text = QStringLiteral("t%1").arg(item);
        value.date = QDate(2026, 1, 2);
        value.ticked = item % 2 == 0;
        editors << value;
    }
    // The placed set is kept as given, while values holds an entry for every catalogue item.
    const WaybillDraft draft = EntryRules::draft("示例模板", editors, {1, 20, 58, 84});
    QCOMPARE(draft.templateName, QString("示例模板"));
    QCOMPARE(draft.placedItems, QSet<int>({1, 20, 58, 84}));
    QCOMPARE(draft.values.size(), ItemCatalogue::kItemCount);
    // Edit and combo items such as 0 and 40 give their text, the calendar 58 gives its date, and
    // the tick boxes 84 and 85 give ticked, true for even items and false for odd.
    QCOMPARE(draft.values.value(0), QVariant("t0"));
    QCOMPARE(draft.values.value(40), QVariant("t40"));
    QCOMPARE(draft.values.value(58), QVariant(QDate(2026, 1, 2)));
    QCOMPARE(draft.values.value(84), QVariant(true));
    QCOMPARE(draft.values.value(85), QVariant(false));
}

using ItemTexts = QHash<int, QString>;

void TestEntryRules::newWaybillIsCompletedAsTheWindowDoes_data()
{
    using C = ItemCatalogue;
    QTest::addColumn<ItemTexts>("given");
    QTest::addColumn<QDate>("calendar");
    QTest::addColumn<QSet<int>>("placed");
    QTest::addColumn<ItemTexts>("expected");
    QTest::addColumn<QDate>("expectedCalendar");
    // Both capitals items are placed in every row except the one that checks unplaced capitals.
    const QSet<int> both{C::kAmountPayableInCapitals, C::kCashOnDeliveryInCapitals};
    const QDate today(2026, 12, 13);
    // With no calendar date the waybill takes the day of the given time, fills year, month and
    // day, the hour 09 from 9:30, and an empty payable amount gives empty capitals.
    QTest::newRow("nothing given: today, hour, no capitals") << ItemTexts{} << QDate() << both
                                                             << ItemTexts{{C::kYear, "2026"},
                                                                          {C::kMonth, "12"},
                                                                          {C::kDay, "13"},
                                                                          {C::kHour, "09"},
                                                                          {C::kAmountPayableInCapitals, ""}}
                                                             << today;
    QTest::newRow("amounts give capitals")
        << ItemTexts{{C::kAmountPayable, "123"}, {C::kCashOnDelivery, " 45.5 "}} << QDate() << both
        << ItemTexts{{C::kAmountPayableInCapitals, amountInCapitals(123)},
                     {C::kCashOnDeliveryInCapitals, amountInCapitals(45.5)}}
        << today;
    // Capitals that are not placed keep the text typed into them even though the amount is a
    // number.
    QTest::newRow("capitals not placed stay as given")
        << ItemTexts{{C::kAmountPayable, "123"}, {C::kAmountPayableInCapitals, "手写"}} << QDate()
        << QSet<int>{} << ItemTexts{{C::kAmountPayableInCapitals, "手写"}} << today;
    // An amount that is no number leaves the capitals already there.
    QTest::newRow("an amount that is no number leaves the capitals")
        << ItemTexts{{C::kAmountPayable, "面议"}, {C::kAmountPayableInCapitals, "壹元"}} << QDate() << both
        << ItemTexts{{C::kAmountPayableInCapitals, "壹元"}} << today;
    // A given calendar date is kept and fills year and day, but the month 五 that was given is not
    // overwritten.
    QTest::newRow("the given date gives the parts")
        << ItemTexts{{C::kMonth, "五"}} << QDate(2024, 5, 6) << both
        << ItemTexts{{C::kYear, "2024"}, {C::kMonth, "五"}, {C::kDay, "06"}} << QDate(2024, 5, 6);
    // Digit boxes are written in capitals too: 3 becomes 叁, 72 ends as 柒, and 元, not a digit,
    // stays.
    QTest::newRow("capital digits") << ItemTexts{{C::kFirstCapitalDigit, "3"},
                                                 {C::kFirstCapitalDigit + 1, "72"},
                                                 {C::kLastCapitalDigit, "元"}}
                                    << QDate() << both
                                    << ItemTexts{{C::kFirstCapitalDigit, "叁"},
                                                 {C::kFirstCapitalDigit + 1, "柒"},
                                                 {C::kLastCapitalDigit, "元"}}
                                    << today;
}

void TestEntryRules::newWaybillIsCompletedAsTheWindowDoes()
{
    QFETCH(ItemTexts, given);
    QFETCH(QDate, calendar);
    QFETCH(QSet<int>, placed);
    QFETCH(ItemTexts, expected);
    QFETCH(QDate, expectedCalendar);
    WaybillRecord waybill;
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        waybill.setItemValue(it.key(), it.value());
    waybill.setCalendarDate(calendar);
    // A fixed time of 13 December 2026 at 9:30 makes today and the hour the same on every run.
    EntryRules::completeNewWaybill(waybill, placed, QDateTime(QDate(2026, 12, 13), QTime(9, 30)));
    QCOMPARE(waybill.calendarDate(), expectedCalendar);
    // Only the listed items are checked; every other item may hold anything.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QCOMPARE(waybill.itemValue(it.key()).toString(), it.value());
}

QTEST_GUILESS_MAIN(TestEntryRules)
#include "tst_entry_rules.moc"
