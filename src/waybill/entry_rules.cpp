/*
 * Implements the entry window's rules as plain functions over catalogue item indexes, keeping no
 * state between calls. Contact fill and paste targets are derived from each side's name-box index,
 * with the chooser just before it. The change reactions map province, city and town items, date
 * parts, the hour and amount capitals. completeNewWaybill reuses datePart, hourText,
 * capitalsItemOf, amountCapitals and digitToCapital, so a waybill built without the window gets
 * the same automatic values. draft packs the editors' values into the WaybillDraft that a save
 * reads.
 */
#include "waybill/entry_rules.h"

#include "common/amount_in_capitals.h"
#include "waybill/item_catalogue.h"
#include "waybill/template_store.h"

#include <QRegularExpression>
#include <QTime>
#include <cmath>

namespace parvel {
namespace {

using C = ItemCatalogue;

// The first item of each side's block of sixteen: the name box (field 1 also goes to the
// chooser before it), then company .. remark.
constexpr int kSenderFirst = C::kSenderName;
constexpr int kRecipientFirst = C::kRecipientName;

int firstItem(ContactKind kind)
{
    // The sender's name box is 1 and the recipient's is 20, so each side's chooser is firstItem −
    // 1 (0 or 19).
    return kind == ContactKind::Sender ? kSenderFirst : kRecipientFirst;
}

// Indexed by a digit's value 0 to 9, so the numeral for digit d is at position d.
const QString kCapitalNumerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

} // namespace

QString EntryRules::digitToCapital(const QString& text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^[+-]?[0-9]+$"));
    if (!wholeNumber.match(text).hasMatch())
        return text;
    bool ok = false;
    // The pattern alone accepts digit strings too long for an int; toInt fails on those, so a text
    // such as "99999999999" is returned unchanged.
    text.toInt(&ok);
    // The pattern guarantees a non-empty text. A leading sign fails isDigit, so "-3" and "+3" stay
    // as they are.
    if (!ok || !text.front().isDigit())
        return text;
    // "12": digitValue of '1' is 1, giving the numeral at index 1 followed by "2".
    return kCapitalNumerals.at(text.front().digitValue()) + text.mid(1);
}

int EntryRules::templateChoiceIndex(const QStringList& choices, int chosen)
{
    // This also covers an empty list, where every index is out of range.
    if (chosen < 0 || chosen >= choices.size())
        return -1;
    if (choices.at(chosen) != TemplateStore::kChoiceSeparator)
        return chosen;
    // A separator at 0 falls forward to 1, and anywhere else back by one. For {"A", separator,
    // "B"}, choosing 1 gives 0. A list holding only the separator gives 1, which is out of range,
    // so the result is -1.
    const int other = chosen == 0 ? 1 : chosen - 1;
    return other < choices.size() ? other : -1;
}

QList<FillTarget> EntryRules::contactFillTargets(ContactKind kind)
{
    const int first = firstItem(kind);
    // The chooser (first − 1) gets field 1, the name, before the loop. Field n then goes to item
    // first + n − 1, so for the sender field 1 lands on item 1, field 2 on item 2, and so on.
    QList<FillTarget> targets{{first - 1, 1}};
    for (int field = 1; field <= ContactTable::kFieldCount; ++field)
        targets << FillTarget{first + field - 1, field};
    return targets;
}

QList<QList<int>> EntryRules::pasteTargets(ContactKind kind)
{
    // Worked for the recipient (first = 20): company 21, contact {19, 20}, province 24, postcode
    // 31. The contact text fills both the chooser and the name box.
    const int first = firstItem(kind);
    // Offsets from the name box: company 1, province 4, city 5, town 6, address 7, mobile 8,
    // telephone 9, postcode 11.
    return {{first + 1}, {first - 1, first}, {first + 4}, {first + 5}, {first + 6},
            {first + 7}, {first + 8},        {first + 9}, {first + 11}};
}

QString EntryRules::referenceListOf(int item)
{
    // Items 4 and 23 lie 19 apart, like the two sides' choosers (0 and 19), and share one list. An
    // item with no list gets an empty QString.
    switch (item) {
    case 3:
        return QStringLiteral("始发站");
    case 22:
        return QStringLiteral("目的站");
    case 4:
    case 23:
        return QStringLiteral("国家");
    case C::kSenderSignature:
        return QStringLiteral("寄件人签名");
    case C::kGoods:
        return QStringLiteral("物品内容");
    case 38:
        return QStringLiteral("收件员");
    case 39:
        return QStringLiteral("备注");
    default:
        return {};
    }
}

std::optional<ContactSearchTarget> EntryRules::searchTarget(int item)
{
    // Only the two choosers and the two company boxes start a search. Field 1 means name and 2
    // means company; EntryContactSearch passes field − 1 to the store's search.
    switch (item) {
    case C::kSenderChooser:
        return ContactSearchTarget{ContactKind::Sender, 1};
    case C::kSenderCompany:
        return ContactSearchTarget{ContactKind::Sender, 2};
    case C::kRecipientChooser:
        return ContactSearchTarget{ContactKind::Recipient, 1};
    case C::kRecipientCompany:
        return ContactSearchTarget{ContactKind::Recipient, 2};
    default:
        return std::nullopt;
    }
}

QStringList EntryRules::searchHeaders(ContactKind kind)
{
    // Column 0 is the row number. Columns 1 to 8 must stay in step with searchFields, so the
    // header at column n + 1 names field searchFields()[n].
    if (kind == ContactKind::Sender)
        return {QStringLiteral("行号"),     QStringLiteral("寄件人"),   QStringLiteral("寄件单位"),
                QStringLiteral("寄件省份"), QStringLiteral("寄件市区"), QStringLiteral("寄件区镇"),
                QStringLiteral("寄件地址"), QStringLiteral("寄件手机"), QStringLiteral("寄件电话")};
    return {QStringLiteral("行号"),     QStringLiteral("收件人"),   QStringLiteral("收件单位"),
            QStringLiteral("收件省份"), QStringLiteral("收件市区"), QStringLiteral("收件区镇"),
            QStringLiteral("收件地址"), QStringLiteral("收件手机"), QStringLiteral("收件电话")};
}

QList<int> EntryRules::searchFields()
{
    // Eight fields for grid columns 1 to 8. Changing this list requires changing both header lists
    // to match.
    return {1, 2, 5, 6, 7, 8, 9, 10};
}

int EntryRules::cityItemOf(int provinceItem)
{
    if (provinceItem == C::kSenderProvince)
        return C::kSenderCity;
    if (provinceItem == C::kRecipientProvince)
        return C::kRecipientCity;
    return -1;
}

int EntryRules::townItemOf(int item)
{
    // A province item and a city item on the same side both lead to that side's one town item.
    if (item == C::kSenderProvince || item == C::kSenderCity)
        return C::kSenderTown;
    if (item == C::kRecipientProvince || item == C::kRecipientCity)
        return C::kRecipientTown;
    return -1;
}

int EntryRules::provinceItemOf(int cityItem)
{
    if (cityItem == C::kSenderCity)
        return C::kSenderProvince;
    if (cityItem == C::kRecipientCity)
        return C::kRecipientProvince;
    return -1;
}

std::optional<QString> EntryRules::datePart(int item, const QDate& date)
{
    switch (item) {
    case C::kYear:
        // QDate::toString gives an empty string for an invalid date.
        return date.toString(QStringLiteral("yyyy"));
    case C::kMonth:
        return date.toString(QStringLiteral("MM"));
    case C::kDay:
        return date.toString(QStringLiteral("dd"));
    default:
        return std::nullopt;
    }
}

QString EntryRules::hourText(const QTime& time)
{
    // Two-digit hour with a leading zero, e.g. 09:30 gives "09".
    return time.toString(QStringLiteral("hh"));
}

int EntryRules::capitalsItemOf(int amountItem)
{
    if (amountItem == C::kAmountPayable)
        return C::kAmountPayableInCapitals;
    if (amountItem == C::kCashOnDelivery)
        return C::kCashOnDeliveryInCapitals;
    return -1;
}

std::optional<QString> EntryRules::amountCapitals(const QString& amountText)
{
    bool ok = false;
    const double amount = amountText.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(amount))
        return std::nullopt;
    return amountInCapitals(amount);
}

bool EntryRules::isCapitalDigitItem(int item)
{
    return item >= C::kFirstCapitalDigit && item <= C::kLastCapitalDigit;
}

int EntryRules::nextCapitalDigitItem(int item)
{
    // 63 leads to 64, and so on up to 72 leading to 73. The last box, 73, leads to -1, as does any
    // item outside 63 to 73.
    return isCapitalDigitItem(item) && item < C::kLastCapitalDigit ? item + 1 : -1;
}

bool EntryRules::proposesNumber(bool numberItemPlaced, bool loadingSavedWaybill)
{
    return numberItemPlaced && !loadingSavedWaybill;
}

void EntryRules::completeNewWaybill(WaybillRecord& waybill, const QSet<int>& placedItems,
                                    const QDateTime& now)
{
    // A value that is not a string is judged by its toString conversion.
    const auto isEmpty = [&](int item) { return waybill.itemValue(item).toString().isEmpty(); };
    // The calendar date is settled first because the year, month and day parts below are derived
    // from it.
    if (!waybill.calendarDate().isValid())
        waybill.setCalendarDate(now.date());
    for (int part : {C::kYear, C::kMonth, C::kDay})
        if (isEmpty(part))
            waybill.setItemValue(part, *datePart(part, waybill.calendarDate()));
    if (isEmpty(C::kHour))
        waybill.setItemValue(C::kHour, hourText(now.time()));
    for (int amount : {C::kAmountPayable, C::kCashOnDelivery}) {
        const int capitals = capitalsItemOf(amount);
        const auto text = amountCapitals(waybill.itemValue(amount).toString());
        // Written only when the amount parses and the template places the capitals item. Any text
        // already in the capitals box is replaced.
        if (text && placedItems.contains(capitals))
            waybill.setItemValue(capitals, *text);
    }
    for (int digit = C::kFirstCapitalDigit; digit <= C::kLastCapitalDigit; ++digit)
        waybill.setItemValue(digit, digitToCapital(waybill.itemValue(digit).toString().left(1)));
}

WaybillDraft EntryRules::draft(const QString& templateName, const QList<EditorValue>& editors,
                               const QSet<int>& placedItems)
{
    WaybillDraft result;
    result.templateName = templateName;
    result.placedItems = placedItems;
    for (const EditorValue& editor : editors) {
        // The value's type follows the editor kind: a date for the calendar picker, a bool for a
        // tick box, and the text for every other kind.
        switch (editor.kind) {
        case ItemKind::DateTimePicker:
            result.values.insert(editor.index, editor.date);
            break;
        case ItemKind::CheckBox:
            result.values.insert(editor.index, editor.ticked);
            break;
        default:
            result.values.insert(editor.index, editor.text);
        }
    }
    return result;
}

} // namespace parvel
