#include "db/database.h"

#include "common/text_helpers.h"
#include "db/sqlite_gram_tokenizer.h"

#include <QFile>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <QStringList>

namespace parvel {
namespace {

// A libpq connection-string value in single quotes, so that blanks or "key=value" inside it
// ("parvel password=x") stay part of the value instead of adding keys.
QString quotedOptionValue(QString value)
{
    value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    value.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

// A new SQLite file is created readable by its owner only: it holds password hashes. SQLite
// gives its journal files the same permissions.
void createPrivateFile(const QString& path)
{
    if (path.isEmpty() || QFile::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qWarning("cannot create %s: %s", qPrintable(path), qPrintable(file.errorString()));
}

} // namespace

QString Database::postgresOptions(const ConnectionSettings& s)
{
    QStringList options;
    if (!s.service.isEmpty())
        options << QStringLiteral("service=") + quotedOptionValue(s.service);
    options << QStringLiteral("connect_timeout=%1").arg(s.connectTimeoutSeconds);
    return options.join(QLatin1Char(';'));
}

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
    return openConnection(error);
}

bool Database::openConnection(QString* error) const
{
    close();
    m_kept.clear();
    const QString driver =
        m_settings.engine == Engine::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(driver, m_connectionName);
    if (m_settings.engine == Engine::Postgres) {
        db.setHostName(m_settings.host);
        if (m_settings.port > 0)
            db.setPort(m_settings.port);
        db.setDatabaseName(m_settings.databaseName);
        db.setUserName(m_settings.user);
        db.setConnectOptions(postgresOptions(m_settings));
    } else {
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_settings.lockWaitSeconds * 1000);
        if (m_settings.readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        else
            createPrivateFile(m_settings.sqliteFile);
        db.setDatabaseName(m_settings.sqliteFile);
        db.setConnectOptions(options);
    }
    if (!db.open()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (m_settings.engine == Engine::Sqlite) {
        // Foreign keys are not used; WAL lets readers and one writer work at once.
        if (!m_settings.readOnly) {
            tryExec(QStringLiteral("PRAGMA journal_mode=WAL"));
            tryExec(QStringLiteral("PRAGMA synchronous=NORMAL"));
        }
        if (!SqliteGramTokenizer::registerOn(db))
            qWarning("the address books' text index is not usable on this SQLite (no FTS5)");
    } else {
        tryExec(QStringLiteral("SET client_min_messages TO WARNING"));
        // No statement waits unbounded behind another desk: a save in progress, an index being
        // made. What waits too long ends with an error the caller reports as busy.
        tryExec(QStringLiteral("SET lock_timeout = '%1s'").arg(m_settings.lockWaitSeconds));
        // Kept statements are planned at every run, for the table as it is by then: a plan made
        // while a batch's tables were small would go on reading them whole as they grow.
        tryExec(QStringLiteral("SET plan_cache_mode = force_custom_plan"));
    }
    return true;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && connection().isOpen();
}

void Database::close() const
{
    m_kept.clear();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
}

QVariant Database::bindable(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString)
        return value;
    // A null QString would be stored as SQL NULL; the stores treat text as never null.
    const QString text = value.toString();
    if (text.isNull())
        return QString(QLatin1String(""));
    // The last guard of both engines and their text indexes: whatever path a text took, NUL and
    // lone surrogates never reach a statement (NUL cuts PostgreSQL's texts, a lone surrogate
    // becomes "?" on its way there).
    const QString clean = cleanInputText(text);
    return clean.size() == text.size() ? value : QVariant(clean);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::query(const QString& sql, const QVariantList& params) const
{
    try {
        return run(sql, params);
    } catch (const SqlError&) {
        if (!reconnectAfterLoss(sql))
            throw;
    }
    return run(sql, params);
}

// A PostgreSQL connection the server dropped (restart, network, idle timeout) is opened again
// once, at the first statement of the next action. Inside a transaction that statement's work
// is lost with the old session, so the error goes to the caller as it is.
bool Database::reconnectAfterLoss(const QString& sql) const
{
    if (m_settings.engine != Engine::Postgres || m_inTransaction || tryExec(QStringLiteral("SELECT 1")))
        return false;
    QString error;
    if (openConnection(&error)) {
        qWarning("database connection %s was lost and is open again", qPrintable(m_connectionName));
        return true;
    }
    qWarning("database connection %s was lost: %s", qPrintable(m_connectionName), qPrintable(error));
    throw SqlError(sql, SqlError::lostConnectionMessage());
}

void Database::lockSerial(const QString& name) const
{
    if (m_settings.engine == Engine::Postgres)
        scalar(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(?))"),
               {QStringLiteral("parvel.") + name});
}

QSqlQuery Database::run(const QString& sql, const QVariantList& params) const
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

namespace {

// Long statements (many rows in one INSERT) are rarely repeated: they are not kept.
constexpr qsizetype kLongestKept = 4000;
constexpr qsizetype kMostKept = 200;

bool keepable(const QString& sql, const QVariantList& params)
{
    return !params.isEmpty() && sql.size() <= kLongestKept;
}

} // namespace

QSqlQuery& Database::kept(const QString& sql) const
{
    auto found = m_kept.find(sql);
    if (found != m_kept.end())
        return *found;
    if (m_kept.size() >= kMostKept)
        m_kept.clear();
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw SqlError(sql, q.lastError().text());
    return *m_kept.insert(sql, q);
}

template <typename Read>
auto Database::runKept(const QString& sql, const QVariantList& params, Read read) const
{
    const auto attempt = [&] {
        QSqlQuery& q = kept(sql);
        for (int i = 0; i < params.size(); ++i)
            q.bindValue(i, bindable(params.at(i)));
        if (!q.exec()) {
            const QString error = q.lastError().text();
            m_kept.remove(sql);
            throw SqlError(sql, error);
        }
        auto result = read(q);
        // Released at once: a SQLite statement left open would keep its snapshot of the file.
        q.finish();
        return result;
    };
    try {
        return attempt();
    } catch (const SqlError&) {
        if (!reconnectAfterLoss(sql))
            throw;
    }
    return attempt();
}

int Database::exec(const QString& sql, const QVariantList& params) const
{
    if (!keepable(sql, params))
        return query(sql, params).numRowsAffected();
    return runKept(sql, params, [](QSqlQuery& q) { return q.numRowsAffected(); });
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) const
{
    if (!keepable(sql, params)) {
        QSqlQuery q = query(sql, params);
        return q.next() ? q.value(0) : QVariant();
    }
    return runKept(sql, params, [](QSqlQuery& q) { return q.next() ? q.value(0) : QVariant(); });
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

QVariant Database::largest(const QString& table, const QString& column, const QStringList& equal,
                           const QVariantList& values) const
{
    QString where;
    QStringList order;
    for (const QString& term : equal) {
        where += QStringLiteral(" AND %1=?").arg(term);
        order << term + QStringLiteral(" DESC");
    }
    order << column + QStringLiteral(" DESC");
    return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL%3 ORDER BY %4 LIMIT 1")
                      .arg(column, table, where, order.join(QLatin1Char(','))),
                  values);
}

void Database::analyze(const QStringList& tables) const
{
    if (m_settings.engine != Engine::Postgres || m_inTransaction)
        return;
    for (const QString& table : tables)
        if (!tryExec(QStringLiteral("ANALYZE ") + table))
            qWarning("ANALYZE %s did not run: %s", qPrintable(table),
                     qPrintable(connection().lastError().text()));
}

Transaction::Transaction(const Database& db) : m_db(db)
{
    m_db.exec(m_db.dialect().beginWrite());
    m_open = true;
    m_db.m_inTransaction = true;
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    m_db.tryExec(QStringLiteral("ROLLBACK"));
    // What was prepared inside the failed transaction is made again when next used.
    m_db.m_kept.clear();
    m_db.m_inTransaction = false;
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("COMMIT"));
    m_open = false;
    m_db.m_inTransaction = false;
}

} // namespace parvel
