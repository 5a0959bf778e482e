/*
 * Holds one statement prepared on the database's connection, throwing SqlError with the
 * statement's text if preparing or running fails; each exec binds its values by position through
 * Database::bindable.
 */
#include "db/prepared_statement.h"

#include "db/database.h"

#include <QSqlError>

namespace parvel {

PreparedStatement::PreparedStatement(const Database& db, const QString& sql)
    : m_sql(sql), m_query(db.connection())
{
    m_query.setForwardOnly(true);
    if (!m_query.prepare(sql))
        throw SqlError(sql, m_query.lastError().text());
}

int PreparedStatement::exec(const QVariantList& params)
{
    for (int i = 0; i < params.size(); ++i)
        m_query.bindValue(i, Database::bindable(params.at(i)));
    if (!m_query.exec())
        throw SqlError(m_sql, m_query.lastError().text());
    return m_query.numRowsAffected();
}

} // namespace parvel
