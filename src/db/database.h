#pragma once

#include "common/connection_settings.h"
#include "db/dialect.h"
#include "db/sql_error.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace parvel {

// One connection to one database (main or configuration). Statements are prepared and every
// value is bound as a positional parameter ("?"); a failing statement throws SqlError.
class Database
{
public:
    Database(const QString& connectionName, const ConnectionSettings& settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection; on failure returns false and puts the driver's message in *error.
    bool open(QString* error = nullptr);
    bool isOpen() const;
    void close() const;

    const ConnectionSettings& settings() const { return m_settings; }
    const Dialect& dialect() const { return *m_dialect; }
    Engine engine() const { return m_settings.engine; }
    QSqlDatabase connection() const;
    QString connectionName() const { return m_connectionName; }

    // Runs a statement and returns the active query, positioned before the first row. Outside a
    // transaction a PostgreSQL connection found dropped is opened again once and the statement
    // rerun; when that fails the SqlError says so ("数据库连接已断开，重新连接不成功").
    QSqlQuery query(const QString& sql, const QVariantList& params = {}) const;
    // Runs a statement that returns no rows; gives the number of rows it touched.
    int exec(const QString& sql, const QVariantList& params = {}) const;
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {}) const;
    // True when the statement runs without error (used by probes such as "SELECT 11").
    bool tryExec(const QString& sql) const;
    bool hasTable(const QString& table) const;
    // The largest non-null value of `column` among the rows of `table` whose `equal` columns
    // (or expressions) hold `values`, or an invalid QVariant when there is none. Ordered by the
    // equal columns and then `column`, so both engines read it from the end of the index on
    // (equal..., column) whatever their statistics say: a plan that walks the index of `column`
    // alone and filters would read every row when none matches.
    QVariant largest(const QString& table, const QString& column, const QStringList& equal = {},
                     const QVariantList& values = {}) const;
    // After a bulk change (a batch save, an import): PostgreSQL's statistics of the tables are
    // brought up to date at once instead of when autovacuum comes round; until then it plans
    // for the tables as they were (small), and reads every row where an index would do.
    void analyze(const QStringList& tables) const;
    // Inside a write transaction: waits until no other desk's transaction allocates from the
    // same numbering `name` (a table's codes or serials), so reading the largest number and
    // inserting the next one cannot race. SQLite needs nothing: its write transaction is
    // already exclusive.
    void lockSerial(const QString& name) const;

    // A value as it is bound: a null text is bound as an empty text, never as NULL.
    static QVariant bindable(const QVariant& value);

    // libpq connection options (service, timeout), every value quoted.
    static QString postgresOptions(const ConnectionSettings& settings);

private:
    friend class Transaction;
    bool openConnection(QString* error) const;
    QSqlQuery run(const QString& sql, const QVariantList& params) const;
    bool reconnectAfterLoss(const QString& sql) const;
    // exec() and scalar(): the statement prepared once per connection and kept, its result
    // read and released before returning (a query() hands its result out and is not kept).
    template <typename Read> auto runKept(const QString& sql, const QVariantList& params, Read read) const;
    QSqlQuery& kept(const QString& sql) const;

    QString m_connectionName;
    ConnectionSettings m_settings;
    std::unique_ptr<Dialect> m_dialect;
    mutable bool m_inTransaction = false;
    // Prepared statements by their text: on PostgreSQL every other statement costs a PREPARE
    // and a DEALLOCATE round trip besides its EXECUTE.
    mutable QHash<QString, QSqlQuery> m_kept;
};

// Runs a write transaction; rolls it back unless commit() was called. SQLite starts with
// BEGIN IMMEDIATE so that two desks saving at once queue up instead of failing late.
class Transaction
{
public:
    explicit Transaction(const Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    const Database& m_db;
    bool m_open = false;
};

} // namespace parvel
