#include "db/database.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

namespace parvel {
namespace {

QString postgresOptions(const ConnectionSettings& s)
{
    QStringList options;
    if (!s.service.isEmpty())
        options << QStringLiteral("service=") + s.service;
    options << QStringLiteral("connect_timeout=%1").arg(s.connectTimeoutSeconds);
    return options.join(QLatin1Char(';'));
}

QVariant bindable(const QVariant& value)
{
    // A null QString would be stored as SQL NULL; the stores treat text as never null.
    if (value.typeId() == QMetaType::QString && value.toString().isNull())
        return QString(QLatin1String(""));
    return value;
}

} // namespace

Database::Database(const QString& connectionName, const ConnectionSettings& settings)
    : m_connectionName(connectionName), m_settings(settings), m_dialect(Dialect::create(settings.engine))
{
}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::open(QString* error)
{
    close();
    const QString driver = m_settings.engine == Engine::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName) ? QSqlDatabase::database(m_connectionName, false)
                                                                 : QSqlDatabase::addDatabase(driver, m_connectionName);
    if (m_settings.engine == Engine::Postgres) {
        db.setHostName(m_settings.host);
        if (m_settings.port > 0)
            db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.databaseName);
        db.setUserName(m_settings.user);
        db.setConnectOptions(postgresOptions(m_settings));
    } else {
        db.setDatabaseName(m_settings.sqliteFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_settings.connectTimeoutSeconds * 1000));
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (m_settings.engine == Engine::Sqlite) {
        // Foreign keys are not used; WAL lets readers and one writer work at once.
        tryExec(QStringLiteral("PRAGMA journal_mode=WAL"));
        tryExec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    } else {
        tryExec(QStringLiteral("SET client_min_messages TO WARNING"));
    }
    return true;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && connection().isOpen();
}

void Database::close()
{
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::query(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (params.isEmpty()) {
        // Nothing to bind: run it as it is (PostgreSQL cannot prepare transaction commands).
        if (!q.exec(sql))
            throw SqlError(sql, q.lastError().text());
        return q;
    }
    if (!q.prepare(sql))
        throw SqlError(sql, q.lastError().text());
    for (const QVariant& value : params)
        q.addBindValue(bindable(value));
    if (!q.exec())
        throw SqlError(sql, q.lastError().text());
    return q;
}

int Database::exec(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = query(sql, params);
    return q.numRowsAffected();
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const
{
    QSqlQuery q = query(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

bool Database::tryExec(const QString& sql) const
{
    QSqlQuery q(connection());
    return q.exec(sql);
}

bool Database::hasTable(const QString& table) const
{
    const QStringList tables = connection().tables();
    for (const QString& name : tables)
        if (name.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Transaction::Transaction(const Database& db) : m_db(db)
{
    m_db.exec(m_db.dialect().beginWrite());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.tryExec(QStringLiteral("ROLLBACK"));
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace parvel
