#pragma once

#include "common/configuration_string.h"

#include <QString>

namespace parvel {

class DataModule;

// What the whole run shares: the databases, who is logged in, the settings text, the rights
// text, and OpenedFrom, the code of the window that opened the dialog now showing.
class AppContext
{
public:
    explicit AppContext(DataModule* data = nullptr) : m_data(data) {}

    DataModule* data() const { return m_data; }
    void setData(DataModule* data) { m_data = data; }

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

private:
    DataModule* m_data = nullptr;
    QString m_userCode;
    QString m_userName;
    ConfigurationString m_configuration;
    QString m_permissions;
    QString m_openedFrom;
    QString m_title;
};

} // namespace parvel
