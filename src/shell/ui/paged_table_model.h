#pragma once

#include "db/keyset_paging.h"

#include <QAbstractTableModel>
#include <QList>
#include <QMap>

namespace parvel {

// A grid model over a long listing (up to a million rows). The number of rows is known first (a
// count), so the view's scroll bar, Page Down and Ctrl+End cover the whole listing at once; the
// rows are read a page at a time when the view first asks for them, wherever they are: a jump to
// the end or to the middle reads only the pages shown (see readPage() for where a read starts).
// At most cacheLimit() pages are kept; the least recently used ones go first, and their rows are
// read again when the view comes back to them. A subclass holds the pages' rows (PageRows) and
// says what a cell shows. Pages read towards the start (from the end or before a page) take their
// places from the count: when another desk added or deleted rows since, they stand that many
// places off until the listing is opened again; reads forward find the real length.
class PagedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static constexpr int kDefaultPageRows = 200;
    // A view shows one or two pages; twenty leave room for scrolling back and forth.
    static constexpr int kDefaultCacheLimit = 20;

    explicit PagedTableModel(QObject* parent = nullptr);

    // The rows of the listing (read or not); with setShowsEmptyRow() an empty listing shows one
    // empty row.
    int rowCount(const QModelIndex& parent = {}) const override;
    int listedCount() const { return m_total; }
    // False while the listing's length is a provisional count (startListing(total, false)).
    bool isLengthKnown() const { return m_lengthKnown; }
    // The listing's whole length, once counted: the rows grow (or shrink) to it.
    void setKnownLength(int total);

    // Reads the page of `row` unless it is held; false when the listing has no such row.
    bool ensureLoaded(int row);
    // Reads every page and from then on keeps them all (an edit of the whole listing's order).
    void fetchAll();

    int pageRows() const { return m_pageRows; }
    int cacheLimit() const { return m_cacheLimit; }
    // Pages held now, and pages read since the model was made.
    int cachedPageCount() const { return int(m_recent.size()); }
    int pagesRead() const { return m_pagesRead; }

protected:
    void setShowsEmptyRow(bool on) { m_showsEmptyRow = on; }
    void setPageRows(int rows) { m_pageRows = qMax(1, rows); }
    void setCacheLimit(int pages) { m_cacheLimit = qMax(1, pages); }
    // Starts a listing of `total` rows: forgets the rows read (clearRows()) and resets the view.
    // A provisional total (lengthKnown false: a count that stopped early) is a lower bound: pages
    // are then read from the start or next to pages read, never from the end, and reads forward
    // lengthen the listing as they find more rows, until setKnownLength().
    void startListing(int total, bool lengthKnown = true);
    bool keepsAllPages() const { return m_keepAll; }

    // Reads the rows `seek` asks for into page `page`, keeping at most `keep` (PageRows::store);
    // returns how many rows the read brought.
    virtual int readRows(int page, const PageSeek& seek, int keep) = 0;
    // The list-order key of a held row (the values the listing is ordered by).
    virtual QVariantList rowKey(int page, int index) const = 0;
    virtual void dropPage(int page) = 0;
    virtual void clearRows() = 0;

private:
    // The first and last keys of a page read; kept when its rows are dropped, so the pages
    // next to it are read by key.
    struct Edges
    {
        int rows = 0;
        QVariantList first;
        QVariantList last;
    };

    int expectedRows(int page) const;
    PageSeek seekFor(int page) const;
    void readPage(int page);
    void followForwardRead(int page, int read);
    void forgetPagesFrom(int page);
    void touch(int page);
    void dropLeastRecent();
    // Another desk may have added or removed rows since the count: the length follows the rows
    // that really came, once the painting that read them is over.
    void scheduleLengthCheck();
    void matchLengthToRows();

    int m_total = 0;  // rows the view knows of
    int m_listed = 0; // rows the reads found (the view follows after the painting)
    int m_pageRows = kDefaultPageRows;
    int m_cacheLimit = kDefaultCacheLimit;
    int m_pagesRead = 0;
    bool m_keepAll = false;
    bool m_lengthKnown = true;
    bool m_showsEmptyRow = false;
    bool m_checkScheduled = false;
    QMap<int, Edges> m_edges;
    QList<int> m_recent; // held pages, least recently used first
};

} // namespace parvel
