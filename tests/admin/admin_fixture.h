#pragma once

#include "admin/login_user_store.h"
#include "admin/password_hash.h"
#include "common/app_home.h"
#include "common/connect_ini.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "test_databases.h"
#include "test_files.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace parvel::test {

// A temporary home whose connect.ini points at fresh databases of one engine: SQLite files in
// the home, or two scratch PostgreSQL databases. Opening goes through connect.ini, as a run does.
class AdminHome
{
public:
    explicit AdminHome(Engine engine, const QStringList& emsLines = {}) : m_home(m_dir.filePath("home"))
    {
        if (engine == Engine::Postgres) {
            m_main = std::make_unique<ScratchDatabase>(Engine::Postgres);
            m_config = std::make_unique<ScratchDatabase>(Engine::Postgres);
        }
        writeIni(emsLines);
    }

    const AppHome& home() const { return m_home; }

    void writeIni(const QStringList& emsLines)
    {
        QStringList lines{"[EMS]"};
        lines << emsLines;
        if (m_main) {
            const ConnectionSettings s = m_main->settings();
            lines << "[Database]"
                  << "Driver=postgresql"
                  << "Host=" + s.host << "Port=" + QString::number(s.port) << "User=" + s.user
                  << "DatabaseName=" + s.databaseName
                  << "ConfigDatabaseName=" + m_config->settings().databaseName;
        }
        m_home.ensureFolders();
        writeTestFile(m_home.connectIni(), lines.join('\n').toUtf8() + '\n');
    }

    std::unique_ptr<DataModule> open() const
    {
        auto data =
            std::make_unique<DataModule>(m_home, ConnectIni::read(m_home.connectIni(), m_home.dataDir()));
        if (!data->open())
            throw std::runtime_error(data->failureDetail().toStdString());
        return data;
    }

    // A context with open databases, logged in as the given user (the administrator by default).
    std::unique_ptr<AppContext> context(const QString& userCode = "00000",
                                        const QString& userName = "管理员") const
    {
        auto result = std::make_unique<AppContext>();
        result->setHome(m_home);
        result->adoptData(open());
        result->setCurrentUser(userCode, userName);
        return result;
    }

private:
    QTemporaryDir m_dir;
    AppHome m_home;
    std::unique_ptr<ScratchDatabase> m_main;
    std::unique_ptr<ScratchDatabase> m_config;
};

// A staff row of the sender table (outside any group) and, when asked, its login user.
inline void addStaff(const Database& main, const QString& code, const QString& name, bool loginUser = true,
                     const QString& password = {})
{
    main.exec("INSERT INTO Ztype(FLCode,FLGroup,PaLi,YN,ZY1,PinYin) VALUES(?,?,?,?,?,?)",
              {code, "00001", 1, false, name, ""});
    if (!loginUser)
        return;
    const LoginUserStore store(main);
    store.insert(code);
    if (!password.isEmpty())
        store.setPassword(code, password);
}

inline int logRows(const Database& main, const QString& val1)
{
    return main.scalar("SELECT COUNT(*) FROM CaZuLog WHERE Val1=?", {val1}).toInt();
}

} // namespace parvel::test
