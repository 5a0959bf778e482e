#pragma once

#include <QString>
#include <exception>

namespace parvel {

// What the user is told of an action that failed with an exception. A database error becomes a
// Chinese message (another desk saving, a full disk, a read-only database ... or `fallback`),
// and its driver text and statement go to the log with `action`; any other exception carries the
// program's own Chinese message and is shown as it is.
QString failureText(const std::exception& error, const char* action,
                    const QString& fallback = QStringLiteral("数据库操作不成功"));

} // namespace parvel
