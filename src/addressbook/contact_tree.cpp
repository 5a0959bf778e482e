/*
 * Carries out the address book's writes: editor saves, deletes, reordering, moving contacts
 * between groups, and the waybill's quick-save insert. Each public action except the quick-save
 * insert wraps its checks and statements in runChange, which retries through write_retry and
 * announces a contacts change only on Done. Reads go through ContactStore, and new codes and
 * positions come from ContactCodeAllocator. Add, classify and the quick-save insert flag the
 * receiving row with markGroup. Remove and move unflag the groups they leave empty through
 * leaveGroupIfEmpty. For senders, the row's code is also followed in LoginUser and CaZuLog.
 */
#include "addressbook/contact_tree.h"

#include "addressbook/contact_code_allocator.h"
#include "addressbook/contact_codes.h"
#include "common/pinyin_initials.h"
#include "db/database.h"
#include "db/write_retry.h"
#include "shell/data_changes.h"
#include "shell/operation_log.h"

#include <QSet>
#include <QSqlQuery>
#include <functional>

namespace parvel {
namespace {

using Status = ContactChange::Status;

// Only status and message are set; code, group, emptiedGroups and newCodes stay
// default-constructed.
ContactChange outcome(Status status, const QString& message = {})
{
    ContactChange change;
    change.status = status;
    change.message = message;
    return change;
}

// The Failed outcome carrying failureMessage is what write_retry::runChange is handed besides the
// body.
ContactChange runChange(const Database& db, const std::function<ContactChange()>& body,
                        const QString& failureMessage)
{
    const ContactChange result =
        write_retry::runChange<ContactChange>(db, body, outcome(Status::Failed, failureMessage));
    // A Refused or Failed outcome notifies no window, so listings refresh only after a write that
    // completed.
    if (result.status == Status::Done)
        DataChanges::announce(DataChanges::Topic::Contacts, db);
    return result;
}

} // namespace

QString ContactTree::emptyNameMessage()
{
    return QStringLiteral("【联系人】不能为空");
}
QString ContactTree::codeLimitMessage()
{
    return QStringLiteral("编码【FLCode】已为99999最大值,请分类后在子类增加");
}
QString ContactTree::duplicateNameMessage()
{
    return QStringLiteral("该分类下已经有相同的【联系人】");
}
QString ContactTree::alreadyClassifiedMessage()
{
    return QStringLiteral("该项目已经分类,请刷新软件");
}
QString ContactTree::depthLimitMessage()
{
    return QStringLiteral("此记录分层数已达到最大分层限制，此记录不能再分类！");
}
QString ContactTree::hasMembersMessage()
{
    return QStringLiteral("此信息还有下一级，不能删除");
}
QString ContactTree::loginUserMessage()
{
    return QStringLiteral("此寄件人是登录用户，不能删除");
}
QString ContactTree::quickSaveGroupMessage()
{
    return QStringLiteral("【%1】是系统分组，不能删除").arg(ContactStore::quickSaveGroupName());
}
QString ContactTree::saveFailedMessage()
{
    return QStringLiteral("保存不成功");
}
QString ContactTree::moveDoneMessage()
{
    return QStringLiteral("[信息搬迁]成功");
}
QString ContactTree::moveFailedMessage()
{
    return QStringLiteral("[信息搬迁]不成功");
}

ContactTree::ContactTree(const Database& db, ContactKind kind, const QString& userCode)
    : m_db(db), m_table(ContactTable::of(kind)), m_store(db, kind), m_userCode(userCode)
{
}

QString ContactEditMode::logCode(const ContactTable& table) const
{
    // For example, a sender add opened from a picker logs "ZYSL_XZ". copyCurrent is not consulted,
    // so a copy-add logs as a plain add.
    const QString opener = table.prefix() + (fromPicker ? QStringLiteral("SL_") : QStringLiteral("XX_"));
    switch (action) {
    case ContactAction::Add:
        return opener + QStringLiteral("XZ");
    case ContactAction::Change:
        return opener + QStringLiteral("XG");
    case ContactAction::Classify:
        return opener + QStringLiteral("FL");
    }
    // Reached only if action holds a value outside the three cases; the bare opener is then
    // logged.
    return opener;
}

ContactChange ContactTree::save(const ContactSaveRequest& request) const
{
    // The trimmed name is the one stored and checked for duplicates. An empty name is refused
    // before runChange, so no write attempt is made.
    const QString name = request.fields.field(1).trimmed();
    if (name.isEmpty())
        return outcome(Status::Refused, emptyNameMessage());
    const ContactAction action = request.mode.action;
    return runChange(
        m_db,
        [&] {
            switch (action) {
            case ContactAction::Add:
                return add(request, name);
            case ContactAction::Change:
                return change(request, name);
            case ContactAction::Classify:
                return classify(request, name);
            }
            return outcome(Status::Failed, saveFailedMessage());
        },
        saveFailedMessage());
}

ContactChange ContactTree::add(const ContactSaveRequest& request, const QString& name) const
{
    const QString& group = request.group;
    // A stored contact also passes here; markGroup below then turns it into a group.
    if (!groupAcceptsMembers(group))
        return outcome(Status::Failed, saveFailedMessage());
    const ContactCodeAllocator allocator(m_db, m_table);
    // An empty code means the group's code block is used up, so the row is refused rather than
    // inserted.
    const QString code = allocator.nextCode(group, contact_codes::CodeForm::Long);
    if (code.isEmpty())
        return outcome(Status::Refused, codeLimitMessage());
    if (m_store.nameExistsInGroup(group, name))
        return outcome(Status::Refused, duplicateNameMessage());
    insertRow(code, group, allocator.nextPosition(group), request.fields, name);
    markGroup(group);
    // The log row holds the action code, "FLCode:" plus the new code, the name, and fields 2 to 4.
    writeLog({request.mode.logCode(m_table), QStringLiteral("FLCode:") + code, name, request.fields.field(2),
              request.fields.field(3), request.fields.field(4)});
    ContactChange done = outcome(Status::Done);
    done.code = code;
    done.group = group;
    return done;
}

// The row keeps its group flag: another desk may have classified it since the editor opened.
ContactChange ContactTree::change(const ContactSaveRequest& request, const QString& name) const
{
    // A row missing from the tree, or the pseudo quick-save group, cannot be edited and fails
    // without a specific message.
    const std::optional<ContactRecord> row = m_store.findInTree(request.key);
    if (!row || row->isPseudoGroup)
        return outcome(Status::Failed, saveFailedMessage());
    // Only this call passes the row's own code, so keeping the row's current name does not count
    // as a clash.
    if (m_store.nameExistsInGroup(row->group, name, row->code))
        return outcome(Status::Refused, duplicateNameMessage());
    // Builds "DW1=?,...,DW16=?,PinYin=?" with params in the same order and the row code last for
    // the WHERE. FLGroup, PaLi and YN are left untouched.
    QStringList assignments;
    QVariantList params{name};
    assignments << m_table.fieldColumn(1) + QStringLiteral("=?");
    for (int n = 2; n <= ContactTable::kFieldCount; ++n) {
        assignments << m_table.fieldColumn(n) + QStringLiteral("=?");
        params << request.fields.field(n);
    }
    assignments << QStringLiteral("PinYin=?");
    params << pinyin::textInitials(name) << row->code;
    const int changed = m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE FLCode=?")
                                      .arg(m_table.table(), assignments.join(QLatin1Char(','))),
                                  params);
    // An update that changed no row is reported as a failure and writes no log row.
    if (changed == 0)
        return outcome(Status::Failed, saveFailedMessage());
    writeLog({request.mode.logCode(m_table), QStringLiteral("FLCode:") + row->code, name,
              request.fields.field(2), request.fields.field(3), request.fields.field(4)});
    ContactChange done = outcome(Status::Done);
    done.code = row->code;
    done.group = row->group;
    return done;
}

// The first member's name is tested against the classified row's own group (where that row
// stands), so it must differ from the row's name too.
ContactChange ContactTree::classify(const ContactSaveRequest& request, const QString& name) const
{
    const std::optional<ContactRecord> row = m_store.findInTree(request.key);
    if (!row || row->isPseudoGroup)
        return outcome(Status::Failed, saveFailedMessage());
    // The duplicate test comes before the classified checks, so a stale window that repeats a
    // sibling's name sees the duplicate message first.
    if (m_store.nameExistsInGroup(row->group, name))
        return outcome(Status::Refused, duplicateNameMessage());
    // Either test catches a row that became a group since the window read it.
    if (row->isGroup || m_store.hasMembers(row->code))
        return outcome(Status::Refused, alreadyClassifiedMessage());
    if (!contact_codes::canClassify(row->code))
        return outcome(Status::Refused, depthLimitMessage());
    // The member's code is allocated under the classified row's own code, which becomes its group.
    const QString code =
        ContactCodeAllocator(m_db, m_table).nextCode(row->code, contact_codes::CodeForm::Long);
    if (code.isEmpty())
        return outcome(Status::Refused, codeLimitMessage());
    // The first member gets position 0 in its new group.
    insertRow(code, row->code, 0, request.fields, name);
    markGroup(row->code);
    writeLog({request.mode.logCode(m_table), QStringLiteral("FLCode:") + code, name, request.fields.field(2),
              request.fields.field(3), request.fields.field(4)});
    ContactChange done = outcome(Status::Done);
    done.code = code;
    // The window then opens the classified row, which now holds the new member.
    done.group = row->code;
    return done;
}

ContactChange ContactTree::remove(const QString& code) const
{
    return runChange(
        m_db,
        [&] {
            const std::optional<ContactRecord> row = m_store.findInTree(code);
            // A vanished row fails with an empty message, because runChange here is given an empty
            // failure text.
            if (!row)
                return outcome(Status::Failed);
            if (row->isPseudoGroup)
                return outcome(Status::Refused, quickSaveGroupMessage());
            if (row->isGroup || m_store.hasMembers(code))
                return outcome(Status::Refused, hasMembersMessage());
            // Only sender rows can be login users; for recipients this test always passes.
            if (isBoundToLoginUser(code))
                return outcome(Status::Refused, loginUserMessage());
            // Deleting first lets leaveGroupIfEmpty's member check see the row gone.
            m_db.exec(QStringLiteral("DELETE FROM %1 WHERE FLCode=?").arg(m_table.table()), {code});
            ContactChange done = outcome(Status::Done);
            done.code = code;
            done.group = row->group;
            // If the group lost its last member, it turns back into a contact and the window steps
            // up to that group's parent.
            if (leaveGroupIfEmpty(row->group)) {
                done.emptiedGroups << row->group;
                done.group = m_store.parentGroup(row->group);
            }
            // Logs the stored row's fields 1 and 2, not any edited values.
            writeLog(
                {QStringLiteral("删除"), QStringLiteral("FLCode:") + code, row->field(1), row->field(2)});
            return done;
        },
        QString());
}

ContactChange ContactTree::saveOrder(const QStringList& codesInListOrder) const
{
    return runChange(
        m_db,
        [&] {
            // FLGroup<>'' leaves rows outside the tree untouched. A code with no stored tree row
            // updates nothing but still uses up its number.
            const QString sql =
                QStringLiteral("UPDATE %1 SET PaLi=? WHERE FLCode=? AND FLGroup<>''").arg(m_table.table());
            for (int i = 0; i < codesInListOrder.size(); ++i)
                if (!codesInListOrder.at(i).isEmpty())
                    m_db.exec(sql, {i + 1, codesInListOrder.at(i)});
            return outcome(Status::Done);
        },
        saveFailedMessage());
}

ContactChange ContactTree::move(const QStringList& codes, const QString& targetGroup) const
{
    return runChange(
        m_db,
        [&] {
            QList<ContactRecord> rows;
            // All input checks run before any update, so an invalid code list, a bad target or an
            // unmovable row fails the whole move.
            if (codes.isEmpty() || !isMoveTarget(targetGroup) || !readMovableRows(codes, &rows))
                return outcome(Status::Failed, moveFailedMessage());
            if (namesClashInTarget(rows, targetGroup))
                return outcome(Status::Refused, duplicateNameMessage());
            const ContactCodeAllocator allocator(m_db, m_table);
            const QString sql =
                QStringLiteral("UPDATE %1 SET FLCode=?,FLGroup=? WHERE FLCode=?").arg(m_table.table());
            ContactChange done = outcome(Status::Done, moveDoneMessage());
            QStringList sources;
            for (const ContactRecord& row : std::as_const(rows)) {
                // Codes are allocated one row at a time, after the previous row's update has been
                // executed; an exhausted block refuses the move.
                const QString code = allocator.nextCode(targetGroup, contact_codes::CodeForm::Short);
                if (code.isEmpty())
                    return outcome(Status::Refused, codeLimitMessage());
                // Only FLCode and FLGroup change; the row keeps its PaLi and fields.
                m_db.exec(sql, {code, targetGroup, row.code});
                followCodeChange(row.code, code);
                done.newCodes.insert(row.code, code);
                // Each source group is collected once, in first-seen order, so its emptiness is
                // checked only after all rows have left.
                if (!sources.contains(row.group))
                    sources << row.group;
            }
            for (const QString& source : std::as_const(sources))
                if (source != targetGroup && leaveGroupIfEmpty(source))
                    done.emptiedGroups << source;
            done.group = targetGroup;
            return done;
        },
        moveFailedMessage());
}

// The root, the quick-save group or a group of the tree (a contact is no target).
bool ContactTree::isMoveTarget(const QString& group) const
{
    // The root and the quick-save group are accepted without a lookup; a stored target must be
    // flagged as a group.
    if (contact_codes::isRoot(group) || contact_codes::isQuickSaveGroup(group))
        return true;
    const std::optional<ContactRecord> target = m_store.findInTree(group);
    return target && target->isGroup;
}

// Contacts of the tree, each once; groups (which carry members) never move.
bool ContactTree::readMovableRows(const QStringList& codes, QList<ContactRecord>* rows) const
{
    // Returns false on the first unknown, grouped, pseudo-group, repeated or member-holding code;
    // rows keeps what was read before that point.
    QSet<QString> seen;
    for (const QString& code : codes) {
        const std::optional<ContactRecord> row = m_store.findInTree(code);
        if (!row || row->isGroup || row->isPseudoGroup || seen.contains(code) || m_store.hasMembers(code))
            return false;
        seen.insert(code);
        *rows << *row;
    }
    return true;
}

// Names stay unique in the target: an arriving row may meet neither a namesake that stays there
// nor another moved row of the same name.
bool ContactTree::namesClashInTarget(const QList<ContactRecord>& rows, const QString& target) const
{
    // Names of moved rows already in the target are seeded into the name set, and they raise no
    // clash themselves. For example, moving "Li" from G1 and "Li" from G2 into T clashes on the
    // second, because the first one's name was added to the set.
    QSet<QString> moved;
    QSet<QString> names;
    for (const ContactRecord& row : rows) {
        moved.insert(row.code);
        if (row.group == target)
            names.insert(row.name());
    }
    const QString sql = QStringLiteral("SELECT FLCode FROM %1 WHERE FLGroup=? AND %2=?")
                            .arg(m_table.table(), m_table.fieldColumn(1));
    for (const ContactRecord& row : rows) {
        if (row.group == target)
            continue;
        if (names.contains(row.name()))
            return true;
        QSqlQuery query = m_db.query(sql, {target, row.name()});
        // A target row that is itself being moved does not count, since it leaves or stays as part
        // of this move.
        while (query.next())
            if (!moved.contains(query.value(0).toString()))
                return true;
        names.insert(row.name());
    }
    return false;
}

QString ContactTree::addToQuickSaveGroup(const ContactFields& fields) const
{
    // No runChange here: the caller's transaction holds the write, so this method announces the
    // change itself.
    const QString group = contact_codes::kQuickSaveGroup;
    const ContactCodeAllocator allocator(m_db, m_table);
    const QString code = allocator.nextCode(group, contact_codes::CodeForm::Short);
    // An exhausted code block returns empty before any row is inserted.
    if (code.isEmpty())
        return {};
    insertRow(code, group, allocator.nextPosition(group), fields, fields.field(1).trimmed());
    markGroup(group);
    DataChanges::announce(DataChanges::Topic::Contacts, m_db);
    return code;
}

bool ContactTree::groupAcceptsMembers(const QString& group) const
{
    // Unlike isMoveTarget, any stored tree row is accepted, not only groups.
    return contact_codes::isRoot(group) || contact_codes::isQuickSaveGroup(group) ||
           m_store.findInTree(group).has_value();
}

void ContactTree::insertRow(const QString& code, const QString& group, int position,
                            const ContactFields& fields, const QString& name) const
{
    // The values follow columns(): code, group, position, YN false (so every new row starts as a
    // contact), name, fields 2..16, then the initials of the name.
    const QStringList columns = m_table.columns();
    const QStringList marks(columns.size(), QStringLiteral("?"));
    QVariantList params{code, group, position, false, name};
    for (int n = 2; n <= ContactTable::kFieldCount; ++n)
        params << fields.field(n);
    params << pinyin::textInitials(name);
    m_db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                  .arg(m_table.table(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
              params);
}

// A stored tree row that gets a member is a group (the root and a pseudo quick-save group are
// no rows; the administrator outside the tree is never touched).
void ContactTree::markGroup(const QString& code) const
{
    // The YN=false condition makes repeat calls a no-op, and FLGroup<>'' skips rows outside the
    // tree. The root or a pseudo group has no stored row, so nothing is updated for it.
    m_db.exec(
        QStringLiteral("UPDATE %1 SET YN=? WHERE FLCode=? AND FLGroup<>'' AND YN=?").arg(m_table.table()),
        {true, code, false});
}

// True when `group` (not the root) has no member left; a stored group row becomes a contact.
bool ContactTree::leaveGroupIfEmpty(const QString& group) const
{
    // Must run after the member has been deleted or moved, or hasMembers still sees it.
    if (contact_codes::isRoot(group) || m_store.hasMembers(group))
        return false;
    // FLGroup<>'' again keeps rows outside the tree unchanged, yet the method still reports the
    // group as emptied.
    m_db.exec(QStringLiteral("UPDATE %1 SET YN=? WHERE FLCode=? AND FLGroup<>''").arg(m_table.table()),
              {false, group});
    return true;
}

bool ContactTree::isBoundToLoginUser(const QString& code) const
{
    // Recipients have no login-user binding, so they are never blocked here.
    if (m_table.kind() != ContactKind::Sender)
        return false;
    return m_db.query(QStringLiteral("SELECT ZYFLCode FROM LoginUser WHERE ZYFLCode=?"), {code}).next();
}

// Staff rows are referred to by code from the login users and the log rows.
void ContactTree::followCodeChange(const QString& oldCode, const QString& newCode) const
{
    if (m_table.kind() != ContactKind::Sender)
        return;
    // Without these updates, login users and log rows would still refer to the sender's old code
    // after a move.
    m_db.exec(QStringLiteral("UPDATE LoginUser SET ZYFLCode=? WHERE ZYFLCode=?"), {newCode, oldCode});
    m_db.exec(QStringLiteral("UPDATE CaZuLog SET CZFLCode=? WHERE CZFLCode=?"), {newCode, oldCode});
}

void ContactTree::writeLog(const QStringList& values) const
{
    // Every log row of this class is filed under "基本" and the table's title.
    writeOperationLog(m_db, m_userCode, QStringLiteral("基本"), m_table.title(), values);
}

} // namespace parvel
