#pragma once

#include <QString>
#include <exception>

namespace parvel {

// The cause of a failure in the user's words: a database error (another desk saving, a full disk, a
// read-only database are named), memory running out, or an error
// of the program itself. The exception's own text (a driver's or library's, in English, with the
// statement) is never shown to the user.
QString failureCause(const std::exception& e);

// Writes the exception's own text to the log, after the context (which names the window and the
// action), and returns what the user is told: "<what failed>：<cause>".
QString loggedFailure(const QString& whatFailed, const char* logContext, const std::exception& e);
// Shows the message of loggedFailure().
void showFailureTip(const QString& whatFailed, const char* logContext, const std::exception& e);

} // namespace parvel
