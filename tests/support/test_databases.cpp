/*
 * Sets up the databases that database tests run on. A test gets a SQLite file in a temporary
 * folder or a PostgreSQL database created on the server named by the PARVEL_TEST_PG_* environment
 * variables. Every connection and every created database gets a name from uniqueName, so tests and
 * connections that run side by side never collide.
 */
#include "test_databases.h"

#include <QAtomicInt>
#include <QUuid>
#include <QtGlobal>
#include <stdexcept>

namespace parvel::test {
namespace {

// The counter keeps names unique within the process, and the UUID part (12 of its 32 hex digits)
// keeps them apart across processes, e.g. "admin3_" followed by 12 hex digits.
QString uniqueName(const QString& prefix)
{
    static QAtomicInt counter;
    return prefix + QString::number(counter.fetchAndAddOrdered(1)) + QLatin1Char('_') +
           QUuid::createUuid().toString(QUuid::Id128).left(12);
}

} // namespace

ConnectionSettings postgresServer(const QString& databaseName)
{
    ConnectionSettings s;
    s.engine = Engine::Postgres;
    s.host = qEnvironmentVariable("PARVEL_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
    // When the variable is unset or not a number this is 0, the same test postgresAvailable uses
    // to skip PostgreSQL.
    s.port = qEnvironmentVariableIntValue("PARVEL_TEST_PG_PORT");
    s.user = qEnvironmentVariable("PARVEL_TEST_PG_USER", QStringLiteral("postgres"));
    s.databaseName = databaseName;
    return s;
}

namespace {

void runOnServer(const QString& sql)
{
    // Database commands such as CREATE and DROP DATABASE run from the "postgres" maintenance
    // database over a short-lived connection that is closed when admin leaves scope.
    Database admin(uniqueName(QStringLiteral("admin")), postgresServer(QStringLiteral("postgres")));
    QString error;
    if (!admin.open(&error))
        throw std::runtime_error(("cannot reach the test PostgreSQL server: " + error).toStdString());
    admin.exec(sql);
}

} // namespace

bool postgresAvailable()
{
    return qEnvironmentVariableIntValue("PARVEL_TEST_PG_PORT") > 0;
}

QList<Engine> testEngines()
{
    QList<Engine> engines{Engine::Sqlite};
    if (postgresAvailable())
        engines << Engine::Postgres;
    return engines;
}

QString engineName(Engine engine)
{
    return engine == Engine::Postgres ? QStringLiteral("postgresql") : QStringLiteral("sqlite");
}

ScratchDatabase::ScratchDatabase(Engine engine) : m_engine(engine)
{
    if (engine == Engine::Sqlite) {
        m_settings.engine = Engine::Sqlite;
        // The file sits inside m_dir, so it goes away with the temporary folder and needs no
        // explicit drop.
        m_settings.sqliteFile = m_dir.filePath(QStringLiteral("scratch.db"));
        return;
    }
    // Lowercased because PostgreSQL folds unquoted identifiers to lower case; this way the name
    // stored in the settings matches the database that was really created.
    const QString name = uniqueName(QStringLiteral("parvel_t")).toLower();
    // template0 is needed because a new database can only take an encoding that differs from
    // template1's when it is copied from template0.
    runOnServer(QStringLiteral("CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0").arg(name));
    m_settings = postgresServer(name);
}

ScratchDatabase::~ScratchDatabase()
{
    if (m_engine != Engine::Postgres)
        return;
    try {
        // FORCE ends connections a test left open, which would otherwise block the drop; a failure
        // only warns, because a destructor must not throw.
        runOnServer(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_settings.databaseName));
    } catch (const std::exception& e) {
        qWarning("could not drop %s: %s", qPrintable(m_settings.databaseName), e.what());
    }
}

std::unique_ptr<Database> ScratchDatabase::connect() const
{
    // Each call opens its own connection under a new name, so one test can hold several
    // connections to the same database.
    auto db = std::make_unique<Database>(uniqueName(QStringLiteral("test")), m_settings);
    QString error;
    if (!db->open(&error))
        throw std::runtime_error(("cannot open scratch database: " + error).toStdString());
    return db;
}

} // namespace parvel::test
