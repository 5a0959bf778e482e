#include "db/data_module.h"

#include "common/version.h"
#include "db/database_identity.h"
#include "db/schema.h"
#include "db/seed.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QtDebug>

namespace parvel {
namespace {

QString uniqueConnectionName(const QString& role)
{
    static QAtomicInt counter;
    return QStringLiteral("parvel_%1_%2").arg(role).arg(counter.fetchAndAddOrdered(1));
}

const QString kMainMissing = QStringLiteral("连接不到主数据");
const QString kConfigMissing = QStringLiteral("连接不到配置数据");

// Desks starting on one home at the same moment open it one after the other: the first creates
// and seeds the databases, the next waits and then opens what the first made. Held while open()
// runs; a lock that cannot be taken (read-only folder) does not stop the start.
std::unique_ptr<QLockFile> lockDataFolder(const QString& dataDir)
{
    if (!QDir().mkpath(dataDir))
        return nullptr;
    auto lock = std::make_unique<QLockFile>(QDir(dataDir).filePath(QStringLiteral("parvel.lock")));
    // A lock left by a process that is gone is taken over at once; this age only matters for
    // a process that hangs while creating.
    lock->setStaleLockTime(5 * 60 * 1000);
    if (!lock->tryLock(2 * 60 * 1000)) {
        qWarning("data folder %s not locked (error %d)", qPrintable(dataDir), int(lock->error()));
        return nullptr;
    }
    return lock;
}

} // namespace

DataModule::DataModule(const AppHome& home, const ConnectIni& ini, NewDatabaseSeed newMainSeed)
    : m_home(home), m_ini(ini), m_newMainSeed(std::move(newMainSeed)),
      m_main(std::make_unique<Database>(uniqueConnectionName(QStringLiteral("main")), ini.mainDatabase)),
      m_config(std::make_unique<Database>(uniqueConnectionName(QStringLiteral("config")), ini.configDatabase))
{
}

DataModule::~DataModule() = default;

bool DataModule::open()
{
    m_connected = false;
    m_failureMessage.clear();
    m_failureDetail.clear();
    std::unique_ptr<QLockFile> lock;
    if (m_ini.mainDatabase.engine == Engine::Sqlite) {
        QString error;
        if (!m_home.ensureFolders(&error))
            return fail(kMainMissing, error);
        lock = lockDataFolder(QFileInfo(m_ini.mainDatabase.sqliteFile).absolutePath());
        if (!prepareSqliteFiles())
            return false;
    }
    if (!openMain() || !openConfig())
        return false;
    m_connected = true;
    return true;
}

bool DataModule::fail(const QString& message, const QString& detail)
{
    m_failureMessage = message;
    m_failureDetail = detail;
    qWarning().noquote() << message << detail;
    return false;
}

bool DataModule::prepareSqliteFiles()
{
    const bool hasMain = QFileInfo::exists(m_ini.mainDatabase.sqliteFile);
    const bool hasConfig = QFileInfo::exists(m_ini.configDatabase.sqliteFile);
    if (!hasMain && hasConfig)
        return fail(kMainMissing, QStringLiteral("missing %1").arg(m_ini.mainDatabase.sqliteFile));
    if (hasMain && !hasConfig)
        return fail(kConfigMissing, QStringLiteral("missing %1").arg(m_ini.configDatabase.sqliteFile));
    m_createMain = m_createConfig = !hasMain;
    if (!hasMain)
        return true;
    // Looked at read-only first: another program's file is refused as it is, byte for byte.
    QString detail;
    if (!database_identity::isOurSqliteFile(m_ini.mainDatabase.sqliteFile, DatabaseRole::Main, &detail))
        return fail(kMainMissing, detail);
    if (!database_identity::isOurSqliteFile(m_ini.configDatabase.sqliteFile, DatabaseRole::Configuration,
                                            &detail))
        return fail(kConfigMissing, detail);
    return true;
}

bool DataModule::openMain()
{
    QString error;
    if (!m_main->open(&error))
        return fail(kMainMissing, error);
    try {
        // A PostgreSQL database without our tables is a new one: it is set up like a new file.
        if (m_main->engine() == Engine::Postgres && !m_main->hasTable(QStringLiteral("CONF")))
            m_createMain = true;
        // A foreign database is reported like a missing one, never filled in place.
        if (!m_createMain && !database_identity::holdsOurTables(*m_main, DatabaseRole::Main)) {
            m_main->close();
            return fail(kMainMissing, QStringLiteral("not a main database of this program"));
        }
        createSchema(*m_main, DatabaseRole::Main);
        if (m_createMain || lacksIndispensableRows(*m_main))
            seedMainDatabase(*m_main, QString::fromLatin1(kDatabaseVersion), m_newMainSeed);
    } catch (const std::exception& e) {
        m_main->close();
        return fail(kMainMissing, QString::fromUtf8(e.what()));
    }
    return true;
}

bool DataModule::openConfig()
{
    QString error;
    if (!m_config->open(&error))
        return fail(kConfigMissing, error);
    try {
        if (!m_createConfig && m_config->engine() == Engine::Sqlite &&
            !database_identity::holdsOurTables(*m_config, DatabaseRole::Configuration)) {
            m_config->close();
            return fail(kConfigMissing, QStringLiteral("not a configuration database of this program"));
        }
        createSchema(*m_config, DatabaseRole::Configuration);
        seedConfigurationDatabase(*m_config);
    } catch (const std::exception& e) {
        m_config->close();
        return fail(kConfigMissing, QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace parvel
