#pragma once

#include "common/change_result.h"

#include <QString>

namespace parvel {

class AppContext;
class ConfigurationString;

// The two settings of the configuration string a user may change: the days without a backup
// before the reminder at exit (position 1) and the layout margin (positions 2-3, "00".."99").
class UserPreferences
{
public:
    struct Values
    {
        QString backupDays; // one digit
        QString margin;     // up to two digits
    };
    // The message says why nothing was saved.
    using Outcome = ChangeResult;

    explicit UserPreferences(AppContext& context) : m_context(context) {}

    // Reads CONF again; the text read becomes the program's configuration string.
    Values load();
    // Validates, writes CONF and the log row in one transaction; on success the written text
    // is the program's configuration string from now on.
    Outcome save(const QString& backupDays, const QString& margin);

    // The rule alone: empty boxes count as "0"; the margin is written with two digits. Returns
    // the message for the user when a value is not acceptable (the text is then untouched).
    static QString apply(ConfigurationString& configuration, const QString& backupDays,
                         const QString& margin);

private:
    AppContext& m_context;
};

} // namespace parvel
