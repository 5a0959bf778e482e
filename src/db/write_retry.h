#pragma once

#include "db/sql_error.h"

#include <QString>
#include <QtGlobal>
#include <exception>
#include <functional>

namespace parvel {

class Database;

// Codes are computed from the current maximum while the allocation is serialised (a PostgreSQL
// advisory lock per table, SQLite's exclusive write transaction), so two desks saving at once
// queue up. A conflict that still happens (a unique index refusing a row, a deadlock) runs the
// whole transaction again. A SQLite database another desk keeps locked beyond the busy timeout
// is not retried: the user hears at once that the database is busy.
namespace write_retry {

constexpr int kAttempts = 8;

// Runs body inside a write transaction and commits; on a unique-key conflict or a busy database
// rolls back and runs it again (body must be safe to repeat). Any other error, or a conflict on
// the last attempt, propagates after the rollback.
void runInTransaction(const Database& db, const std::function<void()>& body, int attempts = kAttempts);
// True for the error a unique index, a serialization failure or a deadlock gives.
bool isRetryable(const SqlError& error);
// True for a SQLite database locked by another connection beyond the busy timeout.
bool isBusy(const SqlError& error);
// "数据库正忙（其他电脑正在保存），请稍后再试"
QString busyMessage();

// For changes that end in a result with done(): body runs in a write transaction as above; a
// result that is not done (a refusal found inside the transaction) rolls back and is returned
// as it is; a database error rolls back, is logged to stderr and gives `onError` (with the
// busy, full-disk or read-only message when that was the cause).
template <typename Result>
Result runChange(const Database& db, const std::function<Result()>& body, const Result& onError)
{
    struct Abandon
    {
    };
    Result result = onError;
    try {
        runInTransaction(db, [&] {
            result = body();
            if (!result.done())
                throw Abandon{};
        });
    } catch (const Abandon&) {
    } catch (const SqlError& error) {
        qWarning("change rolled back: %s", error.what());
        Result failed = onError;
        failed.message = error.userMessage(onError.message);
        return failed;
    } catch (const std::exception& error) {
        qWarning("change rolled back: %s", error.what());
        return onError;
    }
    return result;
}

} // namespace write_retry
} // namespace parvel
