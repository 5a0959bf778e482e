#pragma once

#include <QString>

namespace parvel {

class AppContext;

// The logged-in user changes their own password. The new password counts from the next login.
class PasswordChange
{
public:
    enum class Result { WrongOldPassword, Mismatch, Changed, Failed };
    struct Outcome
    {
        Result result = Result::Failed;
        QString message;
    };

    static Outcome change(const AppContext& context, const QString& oldPassword, const QString& newPassword,
                          const QString& confirmation);
};

} // namespace parvel
