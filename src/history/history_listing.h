#pragma once

#include "db/keyset_paging.h"
#include "history/history_filter.h"

#include <QList>
#include <QStringList>

namespace parvel {

class Database;

// One waybill as the history list shows it: the texts of grid columns 0..91 (column 0, the row
// number, is left to the grid; check-box columns hold "√" or nothing).
struct HistoryRow
{
    int serial = 0;
    QStringList cells;
};

// The waybills a filter selects, in serial order, counted first and then read a page at a time
// (keyset paging on FLCode). Every search text and date is a bound value. Statements throw SqlError.
class HistoryListing
{
public:
    HistoryListing(const Database& db, HistoryFilter filter);

    const HistoryFilter& filter() const { return m_filter; }
    int count() const;
    QList<HistoryRow> rows(const PageSeek& seek) const;
    static QVariantList keyOf(const HistoryRow& row) { return {row.serial}; }

    // "包含" patterns: the text with the wildcard characters of the engine's pattern matching
    // taken literally (GLOB on SQLite, LIKE on PostgreSQL).
    static QString globPattern(const QString& text);
    static QString likePattern(const QString& text);

private:
    QString fromWhere(QVariantList& params) const;
    QString textCondition(const HistoryFilter::TextCondition& condition, QVariantList& params) const;

    const Database& m_db;
    HistoryFilter m_filter;
    KeysetPaging m_paging;
    bool m_sqliteTextIndex = false;
};

} // namespace parvel
