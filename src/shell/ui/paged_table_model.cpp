#include "shell/ui/paged_table_model.h"

#include <QTimer>

namespace parvel {

PagedTableModel::PagedTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int PagedTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_showsEmptyRow ? qMax(1, m_total) : m_total;
}

void PagedTableModel::startListing(int total, bool lengthKnown)
{
    beginResetModel();
    clearRows();
    m_edges.clear();
    m_recent.clear();
    m_total = m_listed = qMax(0, total);
    m_keepAll = false;
    m_lengthKnown = lengthKnown;
    endResetModel();
}

void PagedTableModel::setKnownLength(int total)
{
    m_lengthKnown = true;
    const int lastPage = (qMax(0, total) - 1) / m_pageRows;
    if (total < m_listed)
        forgetPagesFrom(total > 0 ? lastPage + 1 : 0);
    m_listed = qMax(0, total);
    matchLengthToRows();
}

bool PagedTableModel::ensureLoaded(int row)
{
    if (row < 0)
        return false;
    const int page = row / m_pageRows;
    if (!m_recent.contains(page)) {
        if (page * m_pageRows >= m_listed)
            return false;
        readPage(page);
    }
    touch(page);
    return row - page * m_pageRows < m_edges.value(page).rows;
}

void PagedTableModel::fetchAll()
{
    m_keepAll = true;
    for (int page = 0; page * m_pageRows < m_listed; ++page)
        ensureLoaded(page * m_pageRows);
    matchLengthToRows();
}

int PagedTableModel::expectedRows(int page) const
{
    return qBound(0, m_listed - page * m_pageRows, m_pageRows);
}

// Where a page is read from: the start, the edge of the nearest page read before it on either
// side, or the end, whichever passes over the fewest rows. Next to a page read before (scrolling)
// and at either end (Home, Ctrl+End) that is a plain keyset read of one page; a jump into the
// middle (dragging the scroll bar) passes over rows with OFFSET, but only from the nearest edge
// known, so the database steps over them in the order's index without reading them out. Reads
// forward win a tie: they ask for one row more and so find rows another desk added at the end.
PageSeek PagedTableModel::seekFor(int page) const
{
    const int first = page * m_pageRows;
    const int expected = expectedRows(page);
    PageSeek best{PageSeek::From::Start, {}, first, m_pageRows + 1};
    const auto consider = [&best](const PageSeek& candidate) {
        if (candidate.skip < best.skip)
            best = candidate;
    };
    auto next = m_edges.lowerBound(page);
    if (next != m_edges.begin()) {
        const auto before = std::prev(next);
        if (before->rows == m_pageRows)
            consider({PageSeek::From::After, before->last, (page - before.key() - 1) * m_pageRows,
                      m_pageRows + 1});
    }
    if (next != m_edges.end() && next.key() > page && next->rows > 0)
        consider({PageSeek::From::Before, next->first, (next.key() - page - 1) * m_pageRows, m_pageRows});
    if (m_lengthKnown)
        consider({PageSeek::From::End, {}, m_listed - first - expected, expected});
    return best;
}

void PagedTableModel::readPage(int page)
{
    const PageSeek seek = seekFor(page);
    const int read = readRows(page, seek, m_pageRows);
    ++m_pagesRead;
    const int kept = qMin(read, m_pageRows);
    m_edges.insert(page, Edges{kept, kept > 0 ? rowKey(page, 0) : QVariantList{},
                               kept > 0 ? rowKey(page, kept - 1) : QVariantList{}});
    m_recent.append(page);
    if (!seek.descending())
        followForwardRead(page, read);
    dropLeastRecent();
}

// A read forward asked for one row more than the page: fewer rows than counted mean rows were
// deleted since the count, more on the last page mean rows were added.
void PagedTableModel::followForwardRead(int page, int read)
{
    const int first = page * m_pageRows;
    const int expected = expectedRows(page);
    if (read < expected)
        m_listed = first + read;
    else if (read > expected && first + expected == m_listed)
        m_listed = first + read;
    else
        return;
    forgetPagesFrom(page + 1);
    scheduleLengthCheck();
}

void PagedTableModel::forgetPagesFrom(int page)
{
    for (auto it = m_edges.lowerBound(page); it != m_edges.end();) {
        if (m_recent.removeOne(it.key()))
            dropPage(it.key());
        it = m_edges.erase(it);
    }
}

void PagedTableModel::touch(int page)
{
    if (!m_recent.isEmpty() && m_recent.constLast() == page)
        return;
    m_recent.removeOne(page);
    m_recent.append(page);
}

// The pages a view paints are asked for at every painting, so they are never the least recently
// used ones while the cache holds more than the one or two pages a view shows.
void PagedTableModel::dropLeastRecent()
{
    while (!m_keepAll && m_recent.size() > m_cacheLimit)
        dropPage(m_recent.takeFirst());
}

void PagedTableModel::scheduleLengthCheck()
{
    if (m_checkScheduled)
        return;
    m_checkScheduled = true;
    QTimer::singleShot(0, this, &PagedTableModel::matchLengthToRows);
}

void PagedTableModel::matchLengthToRows()
{
    m_checkScheduled = false;
    const int listed = m_listed;
    if (listed > m_total) {
        const bool emptyRowShown = m_showsEmptyRow && m_total == 0;
        if (emptyRowShown) {
            // The empty row becomes the first real one.
            m_total = 1;
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        }
        if (listed > m_total) {
            beginInsertRows({}, m_total, listed - 1);
            m_total = listed;
            endInsertRows();
        }
    } else if (listed < m_total) {
        const int first = m_showsEmptyRow ? qMax(1, listed) : listed;
        if (first < m_total) {
            beginRemoveRows({}, first, m_total - 1);
            m_total = listed;
            endRemoveRows();
        } else {
            m_total = listed;
        }
        if (m_showsEmptyRow && listed == 0)
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    }
}

} // namespace parvel
