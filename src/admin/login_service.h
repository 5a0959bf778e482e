#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace parvel {

class AppContext;

// The rules of the login: the user list, the password check with its attempt counter, and
// what a successful login sets up (configuration string, database kind and version, rights,
// the remembered user, the log row and the banner refresh). The databases must be open.
class LoginService
{
public:
    enum class Result {
        EmptyName,         // window stays open
        WrongPassword,     // window stays open, password selected
        NotLegalUser,      // fourth wrong confirm: the login ends
        WrongDatabaseKind, // ends
        DatabaseNewer,     // ends (after the version window)
        Failed,            // a database error; window stays open
        LoggedIn,
    };
    struct Outcome
    {
        Result result = Result::Failed;
        QString message; // shown with kind "Asterisk"; empty for LoggedIn
        bool endsLogin() const;
    };
    struct UserEntry
    {
        QString code;
        QString name;
    };

    static constexpr int kBannerRefreshDays = 120;

    LoginService(AppContext& context, const QString& bannerUrl);

    // The login users in Code order.
    QList<UserEntry> listUsers();
    // The entry the login list starts on: the remembered position, or 0 when out of range.
    int initialSelection(int count) const;

    // One press of 确定. index: the chosen entry (-1 when the typed name is not in the list);
    // nameText: the text of the user box.
    Outcome confirm(int index, const QString& nameText, const QString& password);
    int attempts() const { return m_attempts; }

    // The login window's caption: logged with the login row; the repair and the version stamp
    // change it.
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    // Told true while the database version is stamped, false afterwards.
    void setBusyHandler(std::function<void(bool)> handler) { m_busy = std::move(handler); }
    void setBannerTimeout(int milliseconds) { m_bannerTimeoutMs = milliseconds; }

private:
    Outcome finishLogin(int index, const UserEntry& user);
    Outcome checkDatabase();
    void rememberSelection(int index);
    void refreshBanner();

    AppContext& m_context;
    QString m_bannerUrl;
    QList<UserEntry> m_users;
    int m_attempts = 0;
    QString m_caption = QStringLiteral("登录向导");
    std::function<void(bool)> m_busy;
    int m_bannerTimeoutMs;
};

} // namespace parvel
