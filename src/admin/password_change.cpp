/*
 * Checks the old password of the user named by the context's current user code against the stored
 * value, then checks the new password against its confirmation, and stores the new one hashed.
 * Each outcome carries the message the window shows, and any std::exception from the database or
 * from hashing becomes Failed.
 */
#include "admin/password_change.h"

#include "admin/login_user_store.h"
#include "admin/password_hash.h"
#include "db/data_module.h"
#include "shell/app_context.h"

#include <QtDebug>
#include <exception>

namespace parvel {

PasswordChange::Outcome PasswordChange::change(const AppContext& context, const QString& oldPassword,
                                               const QString& newPassword, const QString& confirmation)
{
    const Outcome failed{Result::Failed, QStringLiteral("密码修改不成功")};
    try {
        const LoginUserStore store(context.data()->main());
        LoginUserRecord user;
        // The code is trimmed before the lookup; a user row that is gone gives Failed.
        if (!store.find(context.currentUserCode().trimmed(), &user))
            return failed;
        if (!PasswordHash::verify(user.storedPassword, oldPassword))
            return {Result::WrongOldPassword, QStringLiteral("旧密码不正确")};
        if (newPassword != confirmation)
            return {Result::Mismatch, QStringLiteral("确认密码与新密码不相符")};
        if (!store.setPassword(user.staffCode, newPassword))
            return failed;
    } catch (const std::exception& e) {
        qWarning().noquote() << "password not changed:" << e.what();
        return failed;
    }
    return {Result::Changed, QStringLiteral("密码修改成功,请记住新密码")};
}

} // namespace parvel
