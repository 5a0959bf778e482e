#pragma once

#include "common/app_home.h"
#include "common/configuration_string.h"
#include "db/seed.h"

#include <QString>
#include <memory>

namespace parvel {

class DataModule;

// What the whole run shares: the databases, who is logged in, the settings text, the rights
// text, and OpenedFrom, the code of the window that opened the dialog now showing.
class AppContext
{
public:
    explicit AppContext(DataModule* data = nullptr);
    ~AppContext();

    DataModule* data() const { return m_data; }
    void setData(DataModule* data) { m_data = data; }
    // The context keeps the databases of the run open until it goes (or until dropData()).
    void adoptData(std::unique_ptr<DataModule> data);
    void dropData();

    const AppHome& home() const { return m_home; }
    void setHome(const AppHome& home) { m_home = home; }

    // The logged-in user's sender code (Ztype.FLCode); empty before a login.
    QString currentUserCode() const { return m_userCode; }
    QString currentUserName() const { return m_userName; }
    void setCurrentUser(const QString& code, const QString& name);

    ConfigurationString& configuration() { return m_configuration; }
    const ConfigurationString& configuration() const { return m_configuration; }
    QString permissions() const { return m_permissions; }
    void setPermissions(const QString& permissions) { m_permissions = permissions; }

    QString openedFrom() const { return m_openedFrom; }
    void setOpenedFrom(const QString& code) { m_openedFrom = code; }

    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // What the program adds to a main database it creates (set by the application).
    const NewDatabaseSeed& newMainSeed() const { return m_newMainSeed; }
    void setNewMainSeed(NewDatabaseSeed seed) { m_newMainSeed = std::move(seed); }

private:
    DataModule* m_data = nullptr;
    std::unique_ptr<DataModule> m_ownedData;
    AppHome m_home;
    QString m_userCode;
    QString m_userName;
    ConfigurationString m_configuration;
    QString m_permissions;
    QString m_openedFrom;
    QString m_title;
    NewDatabaseSeed m_newMainSeed;
};

} // namespace parvel
