#pragma once

#include <QString>

namespace parvel {

// How a change of a reference list or the division table ended. Refused: a rule said no, with the
// message for the tip window, nothing changed. Failed: the database failed and the change was
// rolled back (message for the tip window, empty where the window stays silent).
struct ListChange
{
    enum class Status { Done, Refused, Failed };
    Status status = Status::Done;
    QString message;

    bool done() const { return status == Status::Done; }
    static ListChange ok() { return {}; }
    static ListChange refused(const QString& message) { return {Status::Refused, message}; }
    static ListChange failed(const QString& message = {}) { return {Status::Failed, message}; }
};

} // namespace parvel
