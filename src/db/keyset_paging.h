#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace parvel {

class Database;

// Keyset paging of a long listing: rows are read in the order of key columns that are unique
// together, and each page starts after the key of the last row of the page before, so a page
// deep in a million rows costs the same as the first one (no OFFSET scan). A listing is
// "SELECT ... FROM ... WHERE <filter>" + after() + orderBy() + limit().
class KeysetPaging
{
public:
    // The key columns, most significant first (for example "PaLi", "FLCode").
    explicit KeysetPaging(QStringList keyColumns);

    // " AND (k1>? OR (k1=? AND k2>?))" for a cursor (the last row's key values), empty for the
    // first page (an empty cursor). Append it to a WHERE clause.
    QString after(const QVariantList& cursor) const;
    // The values after() binds, in its order.
    void bindAfter(QVariantList& params, const QVariantList& cursor) const;
    // " ORDER BY k1,k2".
    QString orderBy() const;
    // " LIMIT ?"; bind limitValue(limit): one row more than the page, to know whether more follow.
    static QString limit() { return QStringLiteral(" LIMIT ?"); }
    static int limitValue(int pageSize) { return pageSize + 1; }

    // The number of rows of the listing ("SELECT COUNT(*) " + fromWhere), read before its pages
    // so a view knows its length at once.
    static int countRows(const Database& db, const QString& fromWhere, const QVariantList& params);

private:
    QStringList m_keys;
};

} // namespace parvel
