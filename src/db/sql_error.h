#pragma once

#include <QString>
#include <stdexcept>

namespace parvel {

// A statement that failed. Carries the statement text (never the bound values, which may hold
// user data or secrets) and the driver's message.
class SqlError : public std::runtime_error
{
public:
    SqlError(const QString& statement, const QString& driverMessage);

    QString statement() const { return m_statement; }
    QString driverMessage() const { return m_driverMessage; }

private:
    QString m_statement;
    QString m_driverMessage;
};

} // namespace parvel
