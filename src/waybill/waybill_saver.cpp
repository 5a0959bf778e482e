#include "waybill/waybill_saver.h"

#include "addressbook/contact_codes.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_tree.h"
#include "common/text_helpers.h"
#include "db/database.h"
#include "db/write_retry.h"
#include "shell/operation_log.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_numbering.h"
#include "waybill/waybill_store.h"

namespace parvel {

// One side of the waybill: the items its contact is typed into and the address book it goes to.
struct WaybillSaver::Party
{
    ContactKind kind;
    int chooserItem;      // 0 / 19; the contact's fields 2..16 follow its name box
    int nameItem;         // 1 / 20
    QString emptyMessage; // the refusal of an empty name
    QString (*duplicateMessage)(const QString&);
    QString quickSaveLog; // log Val1 of the quick save

    const ContactTable& table() const { return ContactTable::of(kind); }
    // The item holding contact field n (2..16).
    int fieldItem(int n) const { return nameItem + n - 1; }
    // The contact's fields as the waybill holds them in its columns (ZY1..ZY16 / DW1..DW16).
    ContactFields fieldsOf(const WaybillRecord& waybill) const
    {
        ContactFields fields;
        for (int n = 1; n <= ContactTable::kFieldCount; ++n)
            fields.setField(n, waybill.text(table().fieldColumn(n)));
        return fields;
    }
};

namespace {

const QString kLogHead = QStringLiteral("基本");

WaybillSaveResult result(ChangeResult::Status status, const QString& message)
{
    WaybillSaveResult saved;
    saved.status = status;
    saved.message = message;
    return saved;
}

WaybillSaveResult refused(const QString& message)
{
    return result(ChangeResult::Status::Refused, message);
}

} // namespace

WaybillSaver::WaybillSaver(const Database& main, const QString& userCode, const QString& billName)
    : m_main(main), m_userCode(userCode), m_billName(billName)
{
}

QString WaybillSaver::savedMessage()
{
    return QStringLiteral("保存成功");
}
QString WaybillSaver::failedMessage()
{
    return QStringLiteral("保存不成功");
}
QString WaybillSaver::emptySenderMessage()
{
    return QStringLiteral("【寄件人】不能为空");
}
QString WaybillSaver::emptyRecipientMessage()
{
    return QStringLiteral("【收件人】不能为空");
}
QString WaybillSaver::duplicateSenderMessage(const QString& name)
{
    return QStringLiteral("已有相同寄件人的【%1】").arg(name);
}
QString WaybillSaver::duplicateRecipientMessage(const QString& name)
{
    return QStringLiteral("已经相同收件人的【%1】").arg(name);
}

QString WaybillSaver::quickSaveGroupFullNotice(ContactKind kind, const QString& name)
{
    return QStringLiteral(
               "开单新增的编码已用到99999，%1【%2】没有存入通讯录，请把开单新增里的联系人分类后再存")
        .arg(kind == ContactKind::Sender ? QStringLiteral("寄件人") : QStringLiteral("收件人"), name);
}

const WaybillSaver::Party& WaybillSaver::sender()
{
    static const Party party{ContactKind::Sender,
                             ItemCatalogue::kSenderChooser,
                             ItemCatalogue::kSenderName,
                             WaybillSaver::emptySenderMessage(),
                             &WaybillSaver::duplicateSenderMessage,
                             QStringLiteral("保存寄件人")};
    return party;
}

const WaybillSaver::Party& WaybillSaver::recipient()
{
    static const Party party{ContactKind::Recipient,
                             ItemCatalogue::kRecipientChooser,
                             ItemCatalogue::kRecipientName,
                             WaybillSaver::emptyRecipientMessage(),
                             &WaybillSaver::duplicateRecipientMessage,
                             QStringLiteral("保存收件人")};
    return party;
}

WaybillRecord WaybillSaver::collect(const WaybillDraft& draft)
{
    WaybillRecord waybill;
    waybill.setTemplateName(draft.templateName);
    for (int index = 0; index < ItemCatalogue::kItemCount; ++index) {
        const QVariant value = draft.values.value(index);
        // Typed or pasted text is kept without control characters and broken surrogate pairs.
        waybill.setItemValue(
            index, value.typeId() == QMetaType::QString ? QVariant(cleanInputText(value.toString())) : value);
    }
    return waybill;
}

WaybillSaveResult WaybillSaver::saveWaybill(const WaybillDraft& draft) const
{
    WaybillRecord waybill = collect(draft);
    return write_retry::runChange<WaybillSaveResult>(
        m_main, [&] { return saveInTransaction(waybill); },
        result(ChangeResult::Status::Failed, failedMessage()));
}

WaybillSaveResult WaybillSaver::saveInTransaction(WaybillRecord& waybill, bool rememberNumber) const
{
    const QString senderName = waybill.text(sender().table().fieldColumn(1)).trimmed();
    if (senderName.isEmpty())
        return refused(emptySenderMessage());
    if (waybill.text(recipient().table().fieldColumn(1)).trimmed().isEmpty())
        return refused(emptyRecipientMessage());
    // The template's number, senders, recipients, then the serial, on every desk: the numbering
    // locks are always taken in the same order.
    lockWaybillNumbering(m_main, waybill.templateName());
    QStringList notices;
    for (const Party* party : {&sender(), &recipient()}) {
        const WaybillSaveResult added = addParty(*party, waybill);
        if (!added.done())
            return added;
        notices << added.notices;
    }
    const int serial = WaybillStore(m_main).insert(waybill);
    const QString number = waybill.itemValue(ItemCatalogue::kWaybillNumber).toString();
    if (rememberNumber)
        rememberWaybillNumber(m_main, waybill.templateName(), number);
    writeLog({QStringLiteral("保存"), QStringLiteral("寄件人:"), senderName, QStringLiteral("收件人:"),
              QStringLiteral("快递单号:") + number, QString()});
    WaybillSaveResult saved = result(ChangeResult::Status::Done, savedMessage());
    saved.serial = serial;
    saved.notices = notices;
    for (const QString& notice : notices)
        saved.message += QLatin1Char('\n') + notice;
    return saved;
}

// A contact of that name anywhere in the address book (group rows and rows outside the tree
// too) is not added again; a new one goes to the quick-save group. A full group (its codes up to
// 99999 used) is the address book's limit, not the waybill's: the waybill is saved all the same,
// and the contact is left out with a notice.
WaybillSaveResult WaybillSaver::addParty(const Party& party, const WaybillRecord& waybill) const
{
    const ContactFields fields = party.fieldsOf(waybill);
    const QString name = fields.field(1).trimmed();
    if (ContactStore(m_main, party.kind).nameExists(name))
        return result(ChangeResult::Status::Done, {});
    const QString code = ContactTree(m_main, party.kind, m_userCode).addToQuickSaveGroup(fields);
    WaybillSaveResult added = result(ChangeResult::Status::Done, {});
    if (code.isEmpty()) {
        added.notices << quickSaveGroupFullNotice(party.kind, name);
        return added;
    }
    added.contactCode = code;
    return added;
}

WaybillSaveResult WaybillSaver::quickSaveSender(const WaybillDraft& draft) const
{
    return quickSave(sender(), draft);
}

WaybillSaveResult WaybillSaver::quickSaveRecipient(const WaybillDraft& draft) const
{
    return quickSave(recipient(), draft);
}

// Only placed items count; of the two name editors the name box wins when both are placed.
WaybillSaveResult WaybillSaver::quickSave(const Party& party, const WaybillDraft& draft) const
{
    const auto placedText = [&](int item) {
        return draft.placedItems.contains(item) ? draft.values.value(item).toString() : QString();
    };
    ContactFields fields;
    for (int item : {party.chooserItem, party.nameItem})
        if (draft.placedItems.contains(item))
            fields.setField(1, placedText(item));
    for (int n = 2; n <= ContactTable::kFieldCount; ++n)
        fields.setField(n, placedText(party.fieldItem(n)));
    const QString name = fields.field(1).trimmed();
    if (name.isEmpty())
        return refused(party.emptyMessage);
    // The duplicate check and the new code are read inside the transaction, so two desks saving
    // the same name at once cannot both add it.
    const auto body = [&] {
        const ContactStore store(m_main, party.kind);
        if (store.nameExistsInGroup(contact_codes::kQuickSaveGroup, name))
            return refused(party.duplicateMessage(name));
        const QString code = ContactTree(m_main, party.kind, m_userCode).addToQuickSaveGroup(fields);
        if (code.isEmpty())
            return refused(ContactTree::codeLimitMessage());
        writeLog({party.quickSaveLog, QStringLiteral("FLCode:") + code, name, fields.field(2),
                  fields.field(3), fields.field(4)});
        WaybillSaveResult saved = result(ChangeResult::Status::Done, savedMessage());
        saved.contactCode = code;
        return saved;
    };
    return write_retry::runChange<WaybillSaveResult>(m_main, body,
                                                     result(ChangeResult::Status::Failed, failedMessage()));
}

void WaybillSaver::writeLog(const QStringList& values) const
{
    writeOperationLog(m_main, m_userCode, kLogHead, m_billName, values);
}

} // namespace parvel
