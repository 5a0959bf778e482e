/*
 * Drives the login: listUsers fills the user list that confirm's index points into, so it must run
 * first. confirm counts every attempt, checks the chosen user's password against the stored hash,
 * and on success calls finishLogin, which loads the configuration string, repairs the
 * configuration database, checks the database kind and version in checkDatabase, then sets
 * permissions, remembers the chosen row, writes the operation log and refreshes the banner. Any
 * failure after the password check clears the current user and permissions again. An exception
 * anywhere in confirm gives Failed with a read/write message.
 */
#include "admin/login_service.h"

#include "admin/login_user_store.h"
#include "admin/password_hash.h"
#include "common/version.h"
#include "db/config_repair.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "net/banner_download.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/operation_log.h"
#include "shell/permission_string.h"

#include <QDate>
#include <QDir>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

const QString kLoginLayout = QStringLiteral("登录向导");
const QString kFrameLayout = QStringLiteral("主窗体");
// m_attempts rises before any check, so attempts 1 to 3 with a wrong password give WrongPassword
// and the fourth gives NotLegalUser.
constexpr int kMaxAttempts = 4;

} // namespace

bool LoginService::Outcome::endsLogin() const
{
    // True only for NotLegalUser, WrongDatabaseKind and DatabaseNewer.
    return result == Result::NotLegalUser || result == Result::WrongDatabaseKind ||
           result == Result::DatabaseNewer;
}

LoginService::LoginService(AppContext& context, const QString& bannerUrl)
    : m_context(context), m_bannerUrl(bannerUrl.trimmed()),
      m_bannerTimeoutMs(BannerDownload::kDefaultTimeoutMs)
{
}

QList<LoginService::UserEntry> LoginService::listUsers()
{
    // Rebuilt on every call, so indexes passed to confirm refer to the latest listing.
    m_users.clear();
    for (const LoginUserRecord& user : LoginUserStore(m_context.data()->main()).list())
        m_users << UserEntry{user.staffCode, user.name};
    return m_users;
}

int LoginService::initialSelection(int count) const
{
    const int remembered = LayoutStore(m_context.data()->config()).read(kLoginLayout).slotInt(0, 0);
    // A stored position outside 0..count-1 falls back to 0: with count 5 a stored 7 gives 0, and
    // with count 0 every value does.
    return remembered < 0 || remembered > count - 1 ? 0 : remembered;
}

LoginService::Outcome LoginService::confirm(int index, const QString& nameText, const QString& password)
{
    ++m_attempts;
    // An empty name still used up an attempt, since the count rose first.
    if (nameText.trimmed().isEmpty())
        return {Result::EmptyName, QStringLiteral("用户名称不能为空")};
    try {
        // An out-of-range index gives an empty entry, which fails the known test below.
        const UserEntry user = index >= 0 && index < m_users.size() ? m_users.at(index) : UserEntry{};
        const LoginUserStore store(m_context.data()->main());
        LoginUserRecord record;
        // A name that is not in the list has no password to match: it is a wrong attempt.
        const bool known = !user.code.trimmed().isEmpty() && store.find(user.code.trimmed(), &record);
        if (!known || !PasswordHash::verify(record.storedPassword, password)) {
            if (m_attempts < kMaxAttempts)
                return {Result::WrongPassword, QStringLiteral("当前密码错误，请输入正确的密码")};
            return {Result::NotLegalUser, QStringLiteral("您不是合法用户，请立即退出")};
        }
        // Only after a correct password; a failed rehash is logged and the login goes on.
        if (PasswordHash::needsRehash(record.storedPassword)) {
            try {
                store.setStoredPassword(record.staffCode, PasswordHash::hash(password));
            } catch (const std::exception& e) {
                qWarning().noquote() << "login: password not rehashed:" << e.what();
            }
        }
        // Set before finishLogin and cleared with the permissions when it does not end in
        // LoggedIn.
        m_context.setCurrentUser(record.staffCode, record.name);
        const Outcome outcome = finishLogin(index, user);
        if (outcome.result != Result::LoggedIn) {
            m_context.setCurrentUser(QString(), QString());
            m_context.setPermissions(QString());
        }
        return outcome;
    } catch (const std::exception& e) {
        qWarning().noquote() << "login failed:" << e.what();
        m_context.setCurrentUser(QString(), QString());
        m_context.setPermissions(QString());
        return {Result::Failed, QStringLiteral("登录不成功，数据库读写失败")};
    }
}

LoginService::Outcome LoginService::finishLogin(int index, const UserEntry& user)
{
    DataModule& data = *m_context.data();
    // Loaded before checkDatabase, which reads the kind and version from it.
    m_context.configuration() = loadConfigurationString(data.main());
    // A needed repair changes the log caption; a version update in checkDatabase overwrites it
    // later.
    if (repairConfigurationDatabase(data.config(), m_context.home().repairScript()).needed)
        m_caption = QStringLiteral("用户向导_DB更新.txt");

    const Outcome database = checkDatabase();
    if (database.result != Result::LoggedIn)
        return database;

    LoginUserRecord record;
    // The record is read again here to choose the permissions; administrators get the full string
    // in place of the stored one.
    LoginUserStore(data.main()).find(user.code.trimmed(), &record);
    m_context.setPermissions(record.administrator ? administratorPermissions() : record.permissions);
    rememberSelection(index);

    LayoutStore(data.config()).ensureLayoutRow(kFrameLayout);
    writeOperationLog(m_context, QStringLiteral("系统"), m_caption, {QStringLiteral("登录")});
    refreshBanner();
    return {Result::LoggedIn, {}};
}

LoginService::Outcome LoginService::checkDatabase()
{
    ConfigurationString& configuration = m_context.configuration();
    if (configuration.kindMarker() != QLatin1String(kDatabaseKind))
        return {Result::WrongDatabaseKind, QStringLiteral("【数据库版本】不正确，请重新登录")};

    // Versions compare as numbers: a program stamp of 5 against a database stamp of 3 writes 5
    // into the database, while 5 against 7 refuses the login.
    const qint64 program = QByteArray(kDatabaseVersion).toLongLong();
    bool readable = false;
    // An unreadable version is older than any: the database gets this program's stamp.
    qint64 database = configuration.databaseVersion().toLongLong(&readable);
    if (!readable)
        database = 0;
    if (program < database)
        return {Result::DatabaseNewer,
                QStringLiteral("由于数据库已经升级，你的软件还是旧版与数据库不兼容，请升级软件至最新版本")};
    if (program > database) {
        // The optional busy callback brackets the version save.
        if (m_busy)
            m_busy(true);
        configuration.setDatabaseVersion(QString::fromLatin1(kDatabaseVersion));
        saveConfigurationString(m_context.data()->main(), configuration);
        if (m_busy)
            m_busy(false);
        m_caption = QStringLiteral("登录向导");
    }
    return {Result::LoggedIn, {}};
}

void LoginService::rememberSelection(int index)
{
    // A negative index is not stored.
    if (index < 0)
        return;
    try {
        const LayoutStore layouts(m_context.data()->config());
        LayoutRow row = layouts.read(kLoginLayout);
        row.setSlot(0, index);
        layouts.write(row);
    } catch (const std::exception& e) {
        qWarning().noquote() << "login: user position not stored:" << e.what();
    }
}

void LoginService::refreshBanner()
{
    ConfigurationString& configuration = m_context.configuration();
    const QDate today = QDate::currentDate();
    // Compared as text, like the stored field: a blank field is always due.
    const bool due = today.toString(QStringLiteral("yyyyMMdd")) >= configuration.field(34, 8);
    if (due && !m_bannerUrl.isEmpty())
        BannerDownload::fetch(QUrl(m_bannerUrl), QDir(m_context.home().picturesDir()).filePath("Login.bmp"),
                              m_bannerTimeoutMs);
    try {
        // The next refresh date is set kBannerRefreshDays ahead on every call, whether or not a
        // download was due; a failed save is only logged.
        configuration.setBannerRefreshDate(today.addDays(kBannerRefreshDays));
        saveConfigurationString(m_context.data()->main(), configuration);
    } catch (const std::exception& e) {
        qWarning().noquote() << "login: banner date not stored:" << e.what();
    }
}

} // namespace parvel
