/*
 * Writes a SQLite copy of the main database to folder/file, first under a ".part" name. A SQLite
 * source is copied with VACUUM INTO. For a PostgreSQL source, a new SQLite file gets the main
 * schema and is filled table by table inside one repeatable-read, read-only transaction. Only a
 * complete copy is renamed over the target; after any failure the partial file is removed and the
 * reason is put in *error.
 */
#include "db/database_snapshot.h"

#include "db/database.h"
#include "db/schema.h"
#include "db/sql_values.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <filesystem>
#include <system_error>

namespace parvel {
namespace {

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Dates and date-times pass through sqlDate and sqlDateTime, and booleans become 1 or 0, so a
// value read from PostgreSQL is written in a form SQLite stores. Any other value is bound
// unchanged.
QVariant portableValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return sqlDateTime(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return sqlDate(value.toDate());
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value;
}

// The column list is taken from the source row's record, each name lower-cased and double-quoted
// so reserved words such as "Left" still work. One prepared INSERT is bound and run per row; the
// first failing row throws SqlError and ends the whole copy.
void copyTable(const Database& source, const Database& target, const TableDef& table)
{
    QSqlQuery rows = source.query(QStringLiteral("SELECT * FROM %1").arg(table.name));
    const QSqlRecord record = rows.record();
    QStringList columns, marks;
    for (int i = 0; i < record.count(); ++i) {
        columns << Dialect::quoted(record.fieldName(i));
        marks << QStringLiteral("?");
    }
    const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                               .arg(table.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    QSqlQuery writer(target.connection());
    if (!writer.prepare(insert))
        throw SqlError(insert, writer.lastError().text());
    while (rows.next()) {
        for (int i = 0; i < record.count(); ++i)
            writer.bindValue(i, portableValue(rows.value(i)));
        if (!writer.exec())
            throw SqlError(insert, writer.lastError().text());
    }
}

// The target is opened writable, so it is created readable by its owner only.
bool copyPostgresToSqlite(const Database& main, const QString& targetFile, QString* error)
{
    static QAtomicInt counter;
    ConnectionSettings settings;
    settings.sqliteFile = targetFile;
    Database target(QStringLiteral("snapshot_%1").arg(counter.fetchAndAddOrdered(1)), settings);
    if (!target.open(error))
        return false;
    try {
        // Undoes the WAL mode set at open, so the finished copy is a single file with no journal
        // beside it.
        target.exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        createSchema(target, DatabaseRole::Main);
        // One read transaction on the source gives a consistent snapshot of all its tables.
        main.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
        // If any table fails, this transaction's destructor rolls back the target's rows.
        Transaction writing(target);
        for (const TableDef& table : schemaTables(DatabaseRole::Main))
            copyTable(main, target, table);
        writing.commit();
        // Ends the source's read transaction; the snapshot is already written.
        main.tryExec(QStringLiteral("COMMIT"));
    } catch (const SqlError& e) {
        main.tryExec(QStringLiteral("ROLLBACK"));
        return failWith(error, QString::fromUtf8(e.what()));
    }
    return true;
}

} // namespace

bool copyMainDatabase(const Database& main, const QString& folder, const QString& file, QString* error)
{
    if (!QFileInfo(folder).isDir())
        return failWith(error, QStringLiteral("folder does not exist: %1").arg(folder));
    const QString target = QDir(folder).filePath(file);
    const QString partial = target + QStringLiteral(".part");
    // A leftover ".part" from an earlier failed copy is removed, so the new-only open below can
    // create the file.
    QFile::remove(partial);

    bool copied = false;
    if (main.engine() == Engine::Sqlite) {
        try {
            // The copy holds password hashes: its owner alone may read it. VACUUM INTO fills an
            // empty file and keeps its permissions.
            QFile(partial).open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            main.exec(QStringLiteral("VACUUM INTO ?"), {partial});
            copied = true;
        } catch (const SqlError& e) {
            failWith(error, QString::fromUtf8(e.what()));
        }
    } else {
        copied = copyPostgresToSqlite(main, partial, error);
    }
    if (!copied) {
        QFile::remove(partial);
        return false;
    }
    // Replaces an older copy in one step, so a failure never leaves a half-written backup.
    std::error_code renameError;
    // Converting to UTF-16 keeps folder and file names that are not ASCII intact; an existing
    // target is replaced.
    std::filesystem::rename(partial.toStdU16String(), target.toStdU16String(), renameError);
    if (renameError) {
        QFile::remove(partial);
        return failWith(error, QStringLiteral("cannot write %1: %2")
                                   .arg(target, QString::fromLocal8Bit(renameError.message().c_str())));
    }
    return true;
}

} // namespace parvel
