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

void PagedTableModel::startListing(int total)
{
    beginResetModel();
    clearRows();
    m_total = qMax(0, total);
    m_ended = false;
    endResetModel();
}

bool PagedTableModel::ensureLoaded(int row)
{
    while (row >= loadedRowCount() && !m_ended) {
        if (!readNextPage()) {
            m_ended = true;
            scheduleLengthCheck();
        }
    }
    if (loadedRowCount() > m_total)
        scheduleLengthCheck();
    return row >= 0 && row < loadedRowCount();
}

void PagedTableModel::fetchAll()
{
    while (!m_ended)
        ensureLoaded(loadedRowCount());
    matchLengthToRows();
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
    const int loaded = loadedRowCount();
    if (loaded > m_total) {
        const bool emptyRowShown = m_showsEmptyRow && m_total == 0;
        if (emptyRowShown) {
            // The empty row becomes the first real one.
            m_total = 1;
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
        }
        if (loaded > m_total) {
            beginInsertRows({}, m_total, loaded - 1);
            m_total = loaded;
            endInsertRows();
        }
    } else if (m_ended && loaded < m_total) {
        const int first = m_showsEmptyRow ? qMax(1, loaded) : loaded;
        if (first < m_total) {
            beginRemoveRows({}, first, m_total - 1);
            m_total = loaded;
            endRemoveRows();
        } else {
            m_total = loaded;
        }
        if (m_showsEmptyRow && loaded == 0)
            emit dataChanged(index(0, 0), index(0, columnCount() - 1));
    }
}

} // namespace parvel
