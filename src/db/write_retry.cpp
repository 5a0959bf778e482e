#include "db/write_retry.h"

#include "db/database.h"

#include <QThread>

namespace parvel::write_retry {

bool isRetryable(const SqlError& error)
{
    const QString message = error.driverMessage();
    // PostgreSQL: SQLSTATE 23505 "duplicate key value violates unique constraint", 40001/40P01
    // serialization failure or deadlock. SQLite: "UNIQUE constraint failed".
    static const char* const markers[] = {"23505", "duplicate key", "unique constraint",
                                          "40001", "40P01",         "deadlock"};
    for (const char* marker : markers)
        if (message.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    return false;
}

bool isBusy(const SqlError& error)
{
    return error.isBusy();
}

QString busyMessage()
{
    return SqlError::busyMessage();
}

void runInTransaction(const Database& db, const std::function<void()>& body, int attempts)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            body();
            transaction.commit();
            return;
        } catch (const SqlError& error) {
            if (attempt >= attempts || !isRetryable(error))
                throw;
        }
        // A short, growing pause lets the other desk finish its transaction.
        QThread::msleep(static_cast<unsigned long>(2 * attempt));
    }
}

} // namespace parvel::write_retry
