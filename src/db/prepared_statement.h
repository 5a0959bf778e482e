#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace parvel {

class Database;

// One statement prepared once and run many times with new values (a long import inside one
// transaction); every value bound as Database does. Failures throw SqlError.
class PreparedStatement
{
public:
    PreparedStatement(const Database& db, const QString& sql);

    // Runs the statement with these values; gives the number of rows it touched.
    int exec(const QVariantList& params);

private:
    QString m_sql;
    QSqlQuery m_query;
};

} // namespace parvel
