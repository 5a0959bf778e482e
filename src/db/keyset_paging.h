#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace parvel {

class Database;

// Where a page of a listing is read from: the listing's start or end, or a row whose key is
// known (the edge of a page read before). `skip` rows are passed over from there, then `limit`
// rows are read. Reads towards the start (Before, End) come in reverse list order.
struct PageSeek
{
    enum class From { Start, After, Before, End };
    From from = From::Start;
    QVariantList key;
    int skip = 0;
    int limit = 0;

    bool descending() const { return from == From::Before || from == From::End; }
};

// Keyset paging of a long listing: rows are read in the order of key columns that are unique
// together, and each page starts after the key of the last row of the page before, so a page
// deep in a million rows costs the same as the first one (no OFFSET scan). A listing is
// "SELECT ... FROM ... WHERE <filter>" + after() + orderBy() + limit().
class KeysetPaging
{
public:
    // The key columns, most significant first (for example "PaLi", "FLCode").
    explicit KeysetPaging(QStringList keyColumns);

    // " AND (k1,k2)>(?,?)" for a cursor (the last row's key values), empty for the first page
    // (an empty cursor). Append it to a WHERE clause.
    QString after(const QVariantList& cursor) const;
    // The values after() binds, in its order.
    void bindAfter(QVariantList& params, const QVariantList& cursor) const;
    // " AND (k1,k2)<(?,?)": the rows before a key; bindAfter() binds its values.
    QString before(const QVariantList& key) const;
    // " ORDER BY k1,k2", or " ORDER BY k1 DESC,k2 DESC" to read from the end.
    QString orderBy(bool descending = false) const;

    // The tail of a listing statement whose WHERE clause comes before it: the key condition,
    // the order and " LIMIT ? OFFSET ?"; bindSeek() adds its values.
    QString seek(const PageSeek& seek) const;
    void bindSeek(QVariantList& params, const PageSeek& seek) const;
    // " LIMIT ?"; bind limitValue(limit): one row more than the page, to know whether more follow.
    static QString limit() { return QStringLiteral(" LIMIT ?"); }
    static int limitValue(int pageSize) { return pageSize + 1; }

    // The number of rows of the listing ("SELECT COUNT(*) " + fromWhere), read before its pages
    // so a view knows its length at once.
    static int countRows(const Database& db, const QString& fromWhere, const QVariantList& params);

private:
    QString beyond(const QVariantList& cursor, QChar comparison) const;

    QStringList m_keys;
};

} // namespace parvel
