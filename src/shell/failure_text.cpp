/*
 * Builds user text from an exception. Only a SqlError is logged, with its action, and mapped
 * through userMessage; any other exception returns its what() read as UTF-8.
 */
#include "shell/failure_text.h"

#include "db/sql_error.h"

#include <QtDebug>

namespace parvel {

QString failureText(const std::exception& error, const char* action, const QString& fallback)
{
    const auto* sqlError = dynamic_cast<const SqlError*>(&error);
    if (!sqlError)
        return QString::fromUtf8(error.what());
    qWarning("%s failed: %s", action, error.what());
    return sqlError->userMessage(fallback);
}

} // namespace parvel
