#pragma once

#include <QtGlobal>
#include <exception>
#include <functional>

namespace parvel {

class Database;
class SqlError;

// Codes are computed from the current maximum. Two desks saving at once may compute the same
// code; the unique index on FLCode then refuses the later insert (PostgreSQL), or the later desk
// waits for the earlier one's write lock (SQLite, BEGIN IMMEDIATE). Both cases end here: the
// whole transaction is run again, and then reads the other desk's committed row.
namespace write_retry {

constexpr int kAttempts = 8;

// Runs body inside a write transaction and commits; on a unique-key conflict or a busy database
// rolls back and runs it again (body must be safe to repeat). Any other error, or a conflict on
// the last attempt, propagates after the rollback.
void runInTransaction(const Database& db, const std::function<void()>& body, int attempts = kAttempts);
// True for the error a unique index or a locked database gives.
bool isRetryable(const SqlError& error);

// For changes that end in a result with done(): body runs in a write transaction as above; a
// result that is not done (a refusal found inside the transaction) rolls back and is returned
// as it is; a database error rolls back, is logged to stderr and gives `onError`.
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
    } catch (const std::exception& error) {
        qWarning("change rolled back: %s", error.what());
        return onError;
    }
    return result;
}

} // namespace write_retry
} // namespace parvel
