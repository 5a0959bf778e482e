/*
 * Holds the login user list and applies rights, additions, deletions and password changes for the
 * user-rights window. A rights edit changes only the in-memory list and is remembered by staff
 * code in m_pending. A reload caused by another action therefore keeps the edit until
 * writePermissions stores it in one transaction. Adding, deleting and password changes each write
 * the database and an operation-log row in one transaction, then reload the list. Indexes are
 * positions in the loaded list, checked by validIndex.
 */
#include "admin/user_rights_editor.h"

#include "admin/password_hash.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/operation_log.h"
#include "shell/permission_string.h"
#include "shell/rights_catalogue.h"

#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

const QString kHead = QStringLiteral("系统");
const QString kWindow = QStringLiteral("用户权限");
const QString kAdministratorName = QStringLiteral("管理员");

// A right is known when the block has a row with that row number and n lies in 1 to that row's
// right count; no matching row gives false.
bool knownRight(int block, int row, int n)
{
    for (const RightsRow& r : rightsBlock(block).rows)
        if (r.row == row)
            return n >= 1 && n <= r.rights.size();
    return false;
}

UserRightsEditor::Outcome failed(const QString& message, const std::exception& e)
{
    qWarning().noquote() << "user rights:" << message << e.what();
    return UserRightsEditor::Outcome::failed(message);
}

} // namespace

UserRightsEditor::UserRightsEditor(AppContext& context) : m_context(context) {}

void UserRightsEditor::load()
{
    // Unwritten edits are laid back over the freshly read users; rebuilding m_pending from the
    // matches drops entries for staff codes no longer listed.
    m_users = LoginUserStore(m_context.data()->main()).list();
    QHash<QString, QString> kept;
    for (LoginUserRecord& user : m_users) {
        const auto pending = m_pending.constFind(user.staffCode);
        if (pending != m_pending.constEnd()) {
            user.permissions = *pending;
            kept.insert(user.staffCode, *pending);
        }
    }
    m_pending = kept;
}

bool UserRightsEditor::isProtected(int index) const
{
    // An invalid index counts as protected, so setRight and deleteRefusal refuse it.
    if (!validIndex(index))
        return true;
    const LoginUserRecord& u = m_users.at(index);
    return u.administrator || u.name == kAdministratorName;
}

QString UserRightsEditor::shownPermissions(int index) const
{
    if (!validIndex(index))
        return {};
    const LoginUserRecord& u = m_users.at(index);
    // An administrator shows administratorPermissions rather than the stored string.
    return u.administrator ? administratorPermissions() : u.permissions;
}

bool UserRightsEditor::rightChecked(int index, int block, int row, int n) const
{
    return rightGranted(shownPermissions(index), block, row, n);
}

bool UserRightsEditor::setRight(int index, int block, int row, int n, bool granted)
{
    if (isProtected(index) || !knownRight(block, row, n))
        return false;
    LoginUserRecord& u = m_users[index];
    // The qualified name calls the free function that edits the permission string, not this
    // member.
    parvel::setRight(u.permissions, block, row, n, granted);
    // Keying by staff code lets the edit survive reloads that reorder or shrink m_users.
    m_pending.insert(u.staffCode, u.permissions);
    return true;
}

void UserRightsEditor::writePermissions()
{
    const Database& main = m_context.data()->main();
    const LoginUserStore store(main);
    Transaction transaction(main);
    for (int i = 1; i < m_users.size(); ++i)
        store.setPermissions(m_users.at(i).staffCode, m_users.at(i).permissions);
    transaction.commit();
    m_pending.clear();
}

UserRightsEditor::Outcome UserRightsEditor::addLoginUser(const QString& kind, const QString& code)
{
    // Only kind ZY with a non-blank code is accepted; a refusal here carries no message, so the
    // window shows nothing.
    if (kind != QLatin1String("ZY") || code.trimmed().isEmpty())
        return Outcome::refused({});
    const Database& main = m_context.data()->main();
    const LoginUserStore store(main);
    try {
        QString name;
        // The checks run before the transaction, and the staff name found goes into the log row.
        if (!store.staffName(code, &name))
            return Outcome::refused(QStringLiteral("该职员不存在"));
        if (store.exists(code))
            return Outcome::refused(QStringLiteral("该用户已经存在"));
        Transaction transaction(main);
        store.insert(code);
        writeOperationLog(m_context, kHead, kWindow,
                          {QStringLiteral("增加"), name, QStringLiteral("普通"), code});
        transaction.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("增加不成功"), e);
    }
    // The reload runs only after commit, so the new user then appears in the list.
    load();
    return Outcome::ok();
}

// The user was deleted by another desk: nothing changed and nothing is logged; the list is read
// again so the window stops showing the user.
UserRightsEditor::Outcome UserRightsEditor::gone(const QString& message)
{
    load();
    return Outcome::failed(message);
}

QString UserRightsEditor::deleteRefusal(int index) const
{
    return isProtected(index) ? QStringLiteral("管理员不能删除") : QString();
}

QString UserRightsEditor::deleteQuestion(int index) const
{
    return QStringLiteral("是否要删除【") + (validIndex(index) ? m_users.at(index).name : QString()) +
           QStringLiteral("】这个用户");
}

UserRightsEditor::Outcome UserRightsEditor::deleteUser(int index)
{
    if (!validIndex(index))
        return Outcome::refused({});
    if (const QString refusal = deleteRefusal(index); !refusal.isEmpty())
        return Outcome::refused(refusal);
    // The record is copied because the load after the delete replaces m_users.
    const LoginUserRecord user = m_users.at(index);
    const Database& main = m_context.data()->main();
    try {
        Transaction transaction(main);
        // A false remove means no row matched the staff code; the return leaves the transaction
        // without commit.
        if (!LoginUserStore(main).remove(user.staffCode))
            return gone(QStringLiteral("删除不成功"));
        writeOperationLog(m_context, kHead, kWindow, {QStringLiteral("删除"), user.name, user.level()});
        transaction.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("删除不成功"), e);
    }
    // Pending rights of the deleted user are dropped so they cannot be laid over a later user with
    // the same code.
    m_pending.remove(user.staffCode);
    load();
    return Outcome::ok();
}

QString UserRightsEditor::passwordPrompt(int index) const
{
    return QStringLiteral("请输入【") + (validIndex(index) ? m_users.at(index).name : QString()) +
           QStringLiteral("】的新密码                     ");
}

UserRightsEditor::Outcome UserRightsEditor::changePassword(int index, const QString& password)
{
    if (!validIndex(index))
        return Outcome::refused({});
    const LoginUserRecord user = m_users.at(index);
    const Database& main = m_context.data()->main();
    // The log says that a password was set, never what it is or how long it is.
    const QString shown =
        QStringLiteral("新密码:") + (password.isEmpty() ? QString() : QStringLiteral("******"));
    try {
        // Hashing takes a while: not while the write lock is held.
        const QString stored = PasswordHash::hash(password);
        Transaction transaction(main);
        if (!LoginUserStore(main).setStoredPassword(user.staffCode, stored))
            return gone(QStringLiteral("密码修改不成功"));
        writeOperationLog(m_context, kHead, kWindow,
                          {QStringLiteral("修改密码"), user.name, user.level(), shown});
        transaction.commit();
    } catch (const std::exception& e) {
        return failed(QStringLiteral("密码修改不成功"), e);
    }
    load();
    return Outcome::ok();
}

} // namespace parvel
