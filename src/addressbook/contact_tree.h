#pragma once

#include "addressbook/contact_record.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_table.h"
#include "common/change_result.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace parvel {

class Database;

// What the contact editor does.
enum class ContactAction { Add, Change, Classify };

// What the contact editor was opened for, and by which window.
struct ContactEditMode
{
    ContactAction action = ContactAction::Add;
    // An Add whose fields start as a copy of the opening window's current row.
    bool copyCurrent = false;
    // Opened by a picker rather than by the list window.
    bool fromPicker = false;

    // The code the operation log names the action by: "DWXX_XZ", "DWXX_XG", "DWXX_FL", "DWSL_XZ"
    // (senders "ZY..."); a copy-add is logged as an add.
    QString logCode(const ContactTable& table) const;
    bool operator==(const ContactEditMode&) const = default;
};

// A save of the contact editor.
struct ContactSaveRequest
{
    ContactEditMode mode;
    QString group; // Add: the opening window's current group
    QString key;   // Change, Classify: the opening window's current row
    ContactFields fields;
};

// How an action on the tree ended (a failure also when the rows were not what the window
// showed), with what the window shows next.
struct ContactChange : ChangeResult
{
    // Save: the saved row's code (a new member's code after Add and Classify).
    QString code;
    // The group the opening window shows next: Add and Change the row's group, Classify the
    // classified row; Delete the deleted row's group, or one level up when it was emptied.
    QString group;
    // Groups that lost their last member and turned back into contacts.
    QStringList emptiedGroups;
    // Move: old code -> new code of every moved row.
    QHash<QString, QString> newCodes;
};

// The changes of one address book (Btype or Ztype). Each runs in one write transaction (retried
// when another desk took the same new code) and keeps the tree consistent:
//  - a row is a group exactly while it has members (YN); a group cannot be deleted, and one whose
//    last member leaves turns back into a contact;
//  - the name (field 1) is unique within a group;
//  - rows outside the tree (empty FLGroup) are never changed here.
class ContactTree
{
public:
    // The texts the tip window shows.
    static QString emptyNameMessage(); // 【联系人】不能为空
    static QString codeLimitMessage(); // 编码【FLCode】已为99999最大值,请分类后在子类增加
    static QString duplicateNameMessage();     // 该分类下已经有相同的【联系人】
    static QString alreadyClassifiedMessage(); // 该项目已经分类,请刷新软件
    static QString depthLimitMessage(); // 此记录分层数已达到最大分层限制，此记录不能再分类！
    static QString hasMembersMessage();     // 此信息还有下一级，不能删除
    static QString loginUserMessage();      // 此寄件人是登录用户，不能删除
    static QString quickSaveGroupMessage(); // 【开单新增】是系统分组，不能删除
    static QString saveFailedMessage();     // 保存不成功
    static QString moveDoneMessage();       // [信息搬迁]成功
    static QString moveFailedMessage();     // [信息搬迁]不成功

    // userCode names the acting user in the operation log.
    ContactTree(const Database& db, ContactKind kind, const QString& userCode);

    const ContactTable& table() const { return m_table; }

    // The editor's save ("保存(S)"): validates (empty name, full code block, duplicate name,
    // already classified, depth limit), then adds, changes or classifies and writes the log row.
    ContactChange save(const ContactSaveRequest& request) const;
    // "删除Del" of a contact (never a group), with its log row.
    ContactChange remove(const QString& code) const;
    // "保存排序": the rows of a listing, top to bottom, get PaLi 1, 2, ... (the pseudo
    // quick-save group keeps its place in the numbering but is not stored).
    ContactChange saveOrder(const QStringList& codesInListOrder) const;
    // "信息搬迁": moves contacts (in source list order) into `targetGroup` (the root, a group or
    // the quick-save group), numbering them on with 5-digit blocks. Groups left empty turn back
    // into contacts. Sender codes bound to login users and log rows follow the move.
    ContactChange move(const QStringList& codes, const QString& targetGroup) const;

    // For the waybill save: adds a contact to the quick-save group "00000" with the next 5-digit
    // code and position, and keeps a stored "00000" group row flagged as a group. Runs in the
    // caller's write transaction (see write_retry); returns the new code, or an empty code when
    // "99999" is taken (the caller refuses with codeLimitMessage()).
    QString addToQuickSaveGroup(const ContactFields& fields) const;

private:
    ContactChange add(const ContactSaveRequest& request, const QString& name) const;
    ContactChange change(const ContactSaveRequest& request, const QString& name) const;
    ContactChange classify(const ContactSaveRequest& request, const QString& name) const;
    bool groupAcceptsMembers(const QString& group) const;
    bool isMoveTarget(const QString& group) const;
    bool readMovableRows(const QStringList& codes, QList<ContactRecord>* rows) const;
    bool namesClashInTarget(const QList<ContactRecord>& rows, const QString& target) const;
    void insertRow(const QString& code, const QString& group, int position, const ContactFields& fields,
                   const QString& name) const;
    void markGroup(const QString& code) const;
    bool leaveGroupIfEmpty(const QString& group) const;
    bool isBoundToLoginUser(const QString& code) const;
    void followCodeChange(const QString& oldCode, const QString& newCode) const;
    void writeLog(const QStringList& values) const;

    const Database& m_db;
    const ContactTable& m_table;
    ContactStore m_store;
    QString m_userCode;
};

} // namespace parvel
