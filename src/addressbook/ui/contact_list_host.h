#pragma once

#include <QString>

namespace parvel {

// What the contact editor needs from the window that opened it (the list window or a picker):
// where to add, which row to change, and a way to show the result.
class ContactListHost
{
public:
    virtual ~ContactListHost() = default;

    virtual QString currentGroup() const = 0;
    virtual QString currentKey() const = 0;
    // After a save: list `group` and make the row `code` current (when listed).
    virtual void showSaved(const QString& group, const QString& code) = 0;
};

} // namespace parvel
