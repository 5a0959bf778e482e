#pragma once

#include "addressbook/contact_table.h"
#include "waybill/waybill_editor_values.h"
#include "waybill/waybill_record.h"
#include "waybill/waybill_saver.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace parvel {

// Where one contact field goes in the entry window: the catalogue item and the contact's field
// (1..16, the columns of Btype/Ztype).
struct FillTarget
{
    int item = 0;
    int field = 0;

    bool operator==(const FillTarget&) const = default;
};

// What typing into a chooser searches: the address book and the contact field (1 name,
// 2 company).
struct ContactSearchTarget
{
    ContactKind kind = ContactKind::Sender;
    int field = 1;

    bool operator==(const ContactSearchTarget&) const = default;
};

// The rules of the waybill entry window that do not need its widgets: which items a contact
// fill and an address paste set, what the change reactions write, which template entry a choice
// lands on, and the draft a save reads.
class EntryRules
{
public:
    // A whole number (optional sign, digits) has its first character replaced by the capital
    // numeral ("3" → "叁", "12" → "壹2"); a sign first, or any other text, stays unchanged.
    static QString digitToCapital(const QString& text);

    // The entry a template choice lands on: the separator line gives way to the entry above it,
    // or, standing first, to the entry below it. -1 when nothing can be chosen.
    static int templateChoiceIndex(const QStringList& choices, int chosen);

    // A contact fill: all sixteen fields, the name into both the chooser and the name box.
    static QList<FillTarget> contactFillTargets(ContactKind kind);
    // A paste of the nine recognised texts (company, contact, province, city, town, address,
    // mobile, telephone, postcode): the items each text goes to, in that order.
    static QList<QList<int>> pasteTargets(ContactKind kind);

    // The reference list (Qtype DataType) an item's drop-down offers; empty for none.
    static QString referenceListOf(int item);

    // The chooser typed into starts a contact search; nothing for other items.
    static std::optional<ContactSearchTarget> searchTarget(int item);
    // The list header of the search grid (9 columns: row number, then contact fields
    // 1, 2, 5, 6, 7, 8, 9, 10).
    static QStringList searchHeaders(ContactKind kind);
    // The contact fields shown in search grid columns 1..8.
    static QList<int> searchFields();

    // Province → city → town: the city and town items under a province item, the town item
    // under a city item; -1 when the item has none.
    static int cityItemOf(int provinceItem);
    static int townItemOf(int item);
    static int provinceItemOf(int cityItem);

    // The text a date part box gets from the calendar date ("yyyy", "MM", "dd" for the year,
    // month and day items); nothing for other items.
    static std::optional<QString> datePart(int item, const QDate& date);
    // The hour box's text at a time ("hh").
    static QString hourText(const QTime& time);

    // The capitals item an amount item writes into (55 for 54, 57 for 56); -1 for others.
    static int capitalsItemOf(int amountItem);
    // The capitals of an amount text; nothing when it does not read as a number.
    static std::optional<QString> amountCapitals(const QString& amountText);
    // The eleven capital-digit boxes (亿 .. 分), at most one character each.
    static bool isCapitalDigitItem(int item);
    // The box the focus moves to after a capital digit was typed; -1 after the last one.
    static int nextCapitalDigitItem(int item);

    // Whether switching templates proposes a number: only when the template places the number
    // item and the switch is not part of loading a saved waybill (which keeps its stored number).
    static bool proposesNumber(bool numberItemPlaced, bool loadingSavedWaybill);

    // What the entry window fills in by itself, applied to a new waybill made without it (a row
    // of a data file), so it is saved and printed as "保存" in the window would: the calendar
    // date today when empty; the year, month and day from the calendar date and the hour from
    // `now` where empty; the capitals of an amount that reads as a number when the template
    // places the capitals item; a capital-digit box keeps its first character, a digit as its
    // numeral.
    static void completeNewWaybill(WaybillRecord& waybill, const QSet<int>& placedItems,
                                   const QDateTime& now);

    // The draft a save reads: each editor's value by item (text, the calendar's date, the tick)
    // and which items the template places.
    static WaybillDraft draft(const QString& templateName, const QList<EditorValue>& editors,
                              const QSet<int>& placedItems);
};

} // namespace parvel
