#pragma once

#include "addressbook/contact_table.h"
#include "common/change_result.h"
#include "waybill/waybill_record.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace parvel {

class Database;

// The entry window's state as a save reads it: the value of every catalogue item, placed or not,
// by item index (a QString for text and drop-down boxes, a QDate for the calendar item, a bool for
// tick boxes), and which items the chosen template places (the quick saves read placed items only).
struct WaybillDraft
{
    QString templateName;
    QHash<int, QVariant> values;
    QSet<int> placedItems;
};

// How a save ended; done() carries the new waybill's serial or the new contact's code.
struct WaybillSaveResult : ChangeResult
{
    int serial = 0;
    QString contactCode;
    // Saved, but a new contact was left out of the address book (quickSaveGroupFullNotice()).
    QStringList notices;
};

// The three saving actions of the entry window, each one transaction on the main database:
// the waybill with its new sender and recipient, its serial, the remembered waybill number and
// the log row; or one contact into the quick-save group. Refusals change nothing; a database
// error rolls the whole action back.
class WaybillSaver
{
public:
    // `userCode` signs the log rows; `billName` is the caption of the window saving.
    WaybillSaver(const Database& main, const QString& userCode,
                 const QString& billName = QStringLiteral("快递开单"));

    WaybillSaveResult saveWaybill(const WaybillDraft& draft) const;
    WaybillSaveResult quickSaveSender(const WaybillDraft& draft) const;
    WaybillSaveResult quickSaveRecipient(const WaybillDraft& draft) const;

    // The waybill save inside the caller's write transaction, for a file of waybills saved as
    // one: the same refusals and the same rows; the template name comes from the record.
    // Refusals are returned and database errors throw SqlError; either way the caller rolls back
    // (a full quick-save group is found after the sender may have been added). On success the
    // record holds its serial. `rememberNumber` false leaves the template's current number to
    // the caller (a list writes it once, after its last waybill).
    WaybillSaveResult saveInTransaction(WaybillRecord& waybill, bool rememberNumber = true) const;

    // The record a save stores: every catalogue item's value in index order, so the name boxes
    // (items 1 and 20) win over the choosers (0 and 19) that share their columns.
    static WaybillRecord collect(const WaybillDraft& draft);

    static QString savedMessage();                                 // 保存成功
    static QString failedMessage();                                // 保存不成功
    static QString emptySenderMessage();                           // 【寄件人】不能为空
    static QString emptyRecipientMessage();                        // 【收件人】不能为空
    static QString duplicateSenderMessage(const QString& name);    // 已有相同寄件人的【name】
    static QString duplicateRecipientMessage(const QString& name); // 已经相同收件人的【name】
    // The waybill is saved, but its new contact is not: the quick-save group has used its codes.
    static QString quickSaveGroupFullNotice(ContactKind kind, const QString& name);

private:
    struct Party;
    static const Party& sender();
    static const Party& recipient();
    WaybillSaveResult quickSave(const Party& party, const WaybillDraft& draft) const;
    WaybillSaveResult addParty(const Party& party, const WaybillRecord& waybill) const;
    void writeLog(const QStringList& values) const;

    const Database& m_main;
    QString m_userCode;
    QString m_billName;
};

} // namespace parvel
