/*
 * Pages the history listing into a grid model. PagedTableModel asks readRows() for pages as rows
 * are needed, and cell() reads through them. Values written by setCell() are kept by serial, apart
 * from the rows read, so they outlast any reload of a page until the next load(). The current row
 * is drawn with a marked band, and check columns show a check state instead of text.
 */
#include "history/ui/history_list_model.h"

#include "history/history_columns.h"
#include "shell/ui/failure_tip.h"
#include "shell/ui/row_band_delegate.h"

#include <QBrush>
#include <QtDebug>

namespace parvel {

HistoryListModel::HistoryListModel(QObject* parent) : PagedTableModel(parent)
{
    setShowsEmptyRow(true);
}

void HistoryListModel::load(std::shared_ptr<const HistoryListing> listing, int total, bool lengthKnown)
{
    m_listing = std::move(listing);
    // A new listing drops the overrides and clears an earlier read failure, so reading is tried
    // again.
    m_setCells.clear();
    m_readFailed = false;
    startListing(total, lengthKnown);
    ensureLoaded(0);
}

void HistoryListModel::clearRows()
{
    m_rows.clear();
    m_currentRow = -1;
}

int HistoryListModel::readRows(int page, const PageSeek& seek, int keep)
{
    QList<HistoryRow> rows;
    // After one failed read, no further page of this listing is read, so the failure is reported
    // once; empty pages are stored instead.
    if (m_listing && !m_readFailed) {
        try {
            rows = m_listing->rows(seek);
        } catch (const std::exception& e) {
            m_readFailed = true;
            emit readFailed(loggedFailure(QStringLiteral("读取历史单据不成功"), "history page read", e));
        }
    }
    return m_rows.store(page, rows, seek, keep);
}

QVariantList HistoryListModel::rowKey(int page, int index) const
{
    const HistoryRow* row = m_rows.at(page, index);
    return row ? HistoryListing::keyOf(*row) : QVariantList{};
}

const HistoryRow* HistoryListModel::rowAt(int row) const
{
    // The const_cast is there because loading a page on demand changes the page cache, not the
    // values shown.
    auto* self = const_cast<HistoryListModel*>(this);
    return self->ensureLoaded(row) ? m_rows.at(row / pageRows(), row % pageRows()) : nullptr;
}

int HistoryListModel::serial(int row) const
{
    const HistoryRow* listed = rowAt(row);
    // 0 means no row is there; setCell() ignores that key.
    return listed ? listed->serial : 0;
}

QString HistoryListModel::cell(int row, int column) const
{
    const HistoryRow* listed = rowAt(row);
    if (!listed)
        return {};
    // The row number comes from the row's position and is never stored.
    if (column == HistoryColumns::kRowNumber)
        return QString::number(row + 1);
    const auto set = m_setCells.constFind(listed->serial);
    if (set != m_setCells.constEnd() && set->contains(column))
        return set->value(column);
    return listed->cells.value(column);
}

void HistoryListModel::setCell(int row, int column, const QString& text)
{
    const int key = serial(row);
    // Overrides are taken only for rows with a serial and for columns after the row-number column
    // and below kCount.
    if (key == 0 || column <= HistoryColumns::kRowNumber || column >= HistoryColumns::kCount)
        return;
    m_setCells[key][column] = text;
    emit dataChanged(index(row, column), index(row, column));
}

void HistoryListModel::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    // Every cell is repainted, because both the old and the new current row change colour.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

int HistoryListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : HistoryColumns::kCount;
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    const bool check = HistoryColumns::isCheckColumn(c);
    switch (role) {
    case Qt::DisplayRole:
        return check ? QString() : cell(r, c);
    case Qt::CheckStateRole:
        if (!check || !rowAt(r))
            return {};
        // Any text in a check column counts as checked; an empty cell is unchecked.
        return cell(r, c).isEmpty() ? Qt::Unchecked : Qt::Checked;
    case Qt::TextAlignmentRole:
        return check ? int(Qt::AlignCenter) : int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return RowBandDelegate::markedRowBrush(role, r, m_currentRow);
    default:
        return {};
    }
}

QVariant HistoryListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return HistoryColumns::header(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags HistoryListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace parvel
