#pragma once

#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/database.h"
#include "db/seed.h"

#include <memory>

namespace parvel {

// The two databases of a run: main (business data) and configuration (layouts, print choices).
// A home that has neither SQLite file yet gets both, created and seeded, so a new desk can log
// in at once; a home that lost one of them, or holds a file that is not such a database (empty,
// foreign), is reported, never silently replaced or filled in place.
class DataModule
{
public:
    // newMainSeed: what a newly created main database gets beyond the database's own seed.
    DataModule(const AppHome& home, const ConnectIni& ini, NewDatabaseSeed newMainSeed = {});
    ~DataModule();

    // Opens both connections. On failure returns false and leaves the user's message
    // ("连接不到主数据" / "连接不到配置数据") in failureMessage(); details go to stderr.
    bool open();
    bool connected() const { return m_connected; }
    QString failureMessage() const { return m_failureMessage; }
    QString failureDetail() const { return m_failureDetail; }

    Database& main() { return *m_main; }
    Database& config() { return *m_config; }
    const Database& main() const { return *m_main; }
    const Database& config() const { return *m_config; }
    const AppHome& home() const { return m_home; }

private:
    bool fail(const QString& message, const QString& detail);
    bool prepareSqliteFiles();
    bool openMain();
    bool openConfig();

    AppHome m_home;
    ConnectIni m_ini;
    NewDatabaseSeed m_newMainSeed;
    std::unique_ptr<Database> m_main;
    std::unique_ptr<Database> m_config;
    bool m_connected = false;
    bool m_createMain = false;
    bool m_createConfig = false;
    QString m_failureMessage;
    QString m_failureDetail;
};

} // namespace parvel
