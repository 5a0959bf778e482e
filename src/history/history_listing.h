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
    // A search with text conditions is counted at first only up to this many waybills.
    static constexpr int kCountLimit = 1000;

    struct Opening
    {
        int counted = 0;
        bool complete = true;
    };

    HistoryListing(const Database& db, HistoryFilter filter);

    const HistoryFilter& filter() const { return m_filter; }
    // The count a window opens the listing with. A date window is counted exactly. A search with
    // text conditions counts its matches only up to kCountLimit, driven by the text index: below
    // the limit the count is exact and the pages are read through the index; at the limit the
    // count is provisional (count() tells the whole number, later) and the pages are read in serial
    // order without the index, where a text this common fills a page after a few hundred waybills.
    Opening open();
    int count() const;
    QList<HistoryRow> rows(const PageSeek& seek) const;
    static QVariantList keyOf(const HistoryRow& row) { return {row.serial}; }

    // The "包含" pattern: the text inside %...%, its LIKE wildcards taken literally (escaped with
    // a backslash).
    static QString likePattern(const QString& text);

private:
    // " FROM ExpressList WHERE ..." of the filter, through the text index while m_throughIndex.
    QString fromWhere(QVariantList& params) const;
    // " AND ..." of the filter's tests on the waybills' own columns (qualified, so they also
    // stand beside the SQLite index table in a join).
    QString conditions(QVariantList& params) const;
    QString textCondition(const HistoryFilter::TextCondition& condition, QVariantList& params) const;
    bool isIndexed(const HistoryFilter::TextCondition& condition) const;
    // The FTS5 query of the "包含" texts the SQLite index covers; empty when there is none.
    QString sqliteMatch() const;
    int countUpTo(int limit) const;

    const Database& m_db;
    HistoryFilter m_filter;
    KeysetPaging m_paging;
    bool m_sqliteTextIndex = false;
    QStringList m_postgresPairs; // fields with an index of two-character pieces, in lower case
    bool m_throughIndex = true;
};

} // namespace parvel
