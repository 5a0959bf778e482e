#pragma once

#include "db/keyset_paging.h"

#include <QHash>
#include <QList>
#include <algorithm>

namespace parvel {

// The pages of rows a PagedTableModel subclass holds, by page number, in list order.
template <class Row> class PageRows
{
public:
    // Keeps the first `keep` of the rows a read brought as page `page`; a read towards the start
    // comes in reverse list order and is turned round first. Returns how many rows came.
    int store(int page, QList<Row> rows, const PageSeek& seek, int keep)
    {
        const int read = int(rows.size());
        if (seek.descending())
            std::reverse(rows.begin(), rows.end());
        if (rows.size() > keep)
            rows.resize(keep);
        m_pages.insert(page, std::move(rows));
        return read;
    }

    const Row* at(int page, int index) const
    {
        const auto found = m_pages.constFind(page);
        if (found == m_pages.constEnd() || index < 0 || index >= found->size())
            return nullptr;
        return &found->at(index);
    }
    Row* at(int page, int index) { return const_cast<Row*>(std::as_const(*this).at(page, index)); }

    // Every row held, page after page.
    QList<Row> all() const
    {
        QList<int> pages = m_pages.keys();
        std::sort(pages.begin(), pages.end());
        QList<Row> rows;
        for (int page : pages)
            rows << m_pages.value(page);
        return rows;
    }
    // Splits `rows` into pages of `pageRows` again (after the rows were put in another order).
    void setAll(const QList<Row>& rows, int pageRows)
    {
        m_pages.clear();
        for (int first = 0; first < rows.size(); first += pageRows)
            m_pages.insert(first / pageRows, rows.mid(first, pageRows));
    }

    void drop(int page) { m_pages.remove(page); }
    void clear() { m_pages.clear(); }

private:
    QHash<int, QList<Row>> m_pages;
};

} // namespace parvel
