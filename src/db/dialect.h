#pragma once

#include "common/connection_settings.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace parvel {

// Column types of the schema, mapped to each engine's own.
enum class ColumnType { Text, Memo, Integer, BigInteger, Boolean, Real, DateTime, Date, Blob, Identity };

// The few places where SQLite and PostgreSQL disagree. Every other statement is written in the
// subset both engines share.
class Dialect
{
public:
    virtual ~Dialect() = default;

    static std::unique_ptr<Dialect> create(Engine engine);

    virtual Engine engine() const = 0;
    // SQL expressions for the database's current time stamp and date.
    virtual QString now() const = 0;
    virtual QString today() const = 0;
    virtual QString columnType(ColumnType type) const = 0;
    virtual QString trueLiteral() const = 0;
    virtual QString falseLiteral() const = 0;
    // Whole days between two date/time expressions (later minus earlier).
    virtual QString daysBetween(const QString& later, const QString& earlier) const = 0;
    // "INSERT ... ON CONFLICT (keys) DO UPDATE" for both engines (SQLite >= 3.24).
    QString upsert(const QString& table, const QStringList& columns, const QStringList& keyColumns) const;
    // Statement that starts a write transaction; nullptr text means "use the driver's".
    virtual QString beginWrite() const = 0;
    // Name a column that is a reserved word in one of the engines ("Left", "Top", "User"...).
    // Lower case and double quotes work in both: SQLite names are case-insensitive and
    // PostgreSQL folds unquoted names to lower case.
    static QString quoted(const QString& name)
    {
        return QLatin1Char('"') + name.toLower() + QLatin1Char('"');
    }
    // A LIKE pattern finding `text` anywhere, its %, _ and \ escaped with a backslash
    // (PostgreSQL's default escape; SQLite needs ESCAPE '\\').
    static QString containsPattern(const QString& text);
};

} // namespace parvel
