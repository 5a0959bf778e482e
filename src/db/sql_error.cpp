#include "db/sql_error.h"

namespace parvel {

SqlError::SqlError(const QString& statement, const QString& driverMessage)
    : std::runtime_error(
          (driverMessage + QStringLiteral(" [") + statement + QStringLiteral("]")).toStdString()),
      m_statement(statement), m_driverMessage(driverMessage)
{
}

} // namespace parvel
