#pragma once

#include <QString>

namespace parvel {

// How an action a window asked for ended. Done: the change is in. Refused: a rule said no; nothing
// changed and `message` tells the user why. Failed: the database failed and the change was rolled
// back; `message` is for the message window (empty where the window stays silent).
// Actions that hand back more (a new code, the row to select) derive from it.
struct ChangeResult
{
    enum class Status { Done, Refused, Failed };

    Status status = Status::Done;
    QString message;

    bool done() const { return status == Status::Done; }

    static ChangeResult ok() { return {}; }
    static ChangeResult refused(const QString& message) { return {Status::Refused, message}; }
    static ChangeResult failed(const QString& message = {}) { return {Status::Failed, message}; }
};

} // namespace parvel
