#pragma once

#include "admin/login_user_store.h"
#include "common/change_result.h"

#include <QHash>
#include <QList>
#include <QString>

namespace parvel {

class AppContext;

// The rules of the user rights window: the user list, rights edited in memory and written when
// the window closes, and the actions that are written at once (add, delete, password). Rights
// ticked but not yet written survive the reloads that those actions cause.
class UserRightsEditor
{
public:
    // The message is for the message window; empty when there is nothing to say.
    using Outcome = ChangeResult;

    explicit UserRightsEditor(AppContext& context);

    // Reads the users in Code order; pending rights edits of users still listed are kept.
    void load();
    const QList<LoginUserRecord>& users() const { return m_users; }
    int count() const { return int(m_users.size()); }
    const LoginUserRecord& user(int index) const { return m_users.at(index); }

    // The built-in administrator (or any administrator): every right, rights not editable, not
    // deletable.
    bool isProtected(int index) const;
    // The string the check boxes show: every right for an administrator.
    QString shownPermissions(int index) const;
    bool rightChecked(int index, int block, int row, int n) const;
    // False (nothing changes) for a protected user or an unknown row/right.
    bool setRight(int index, int block, int row, int n, bool granted);
    bool hasPendingRights() const { return !m_pending.isEmpty(); }

    // Writes the permission string of every user but the first (the built-in administrator),
    // in one transaction. Throws on failure (nothing is written then).
    void writePermissions();

    // kind "ZY" and a staff code: makes the staff member an ordinary user without rights.
    Outcome addLoginUser(const QString& kind, const QString& code);
    // "管理员不能删除" for a protected user, else empty.
    QString deleteRefusal(int index) const;
    QString deleteQuestion(int index) const;
    Outcome deleteUser(int index);
    QString passwordPrompt(int index) const;
    Outcome changePassword(int index, const QString& password);

private:
    bool validIndex(int index) const { return index >= 0 && index < m_users.size(); }
    Outcome gone(const QString& message);

    AppContext& m_context;
    QList<LoginUserRecord> m_users;
    QHash<QString, QString> m_pending; // staff code → edited permission string
};

} // namespace parvel
