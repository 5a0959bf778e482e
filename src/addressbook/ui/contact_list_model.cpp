/*
 * Supplies the contact grid's cells from rows read a page at a time. load keeps the page source
 * and restarts the listing; PagedTableModel then calls readRows to fill and number each page.
 * Every accessor goes through rowAt, which loads a row's page on demand. A tick, a move or
 * keysInOrder first calls fetchAll so that all pages stay held and the edit is not lost with a
 * dropped page. m_currentRow decides the background and foreground brushes of every cell, so a
 * change to it repaints the whole grid.
 */
#include "addressbook/ui/contact_list_model.h"

#include "shell/ui/row_band_delegate.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace parvel {

ContactListModel::ContactListModel(const ContactTable& table, bool withMoveTicks, QObject* parent)
    : PagedTableModel(parent), m_table(table), m_withMoveTicks(withMoveTicks)
{
    // The table's headers end with the move-tick title, so dropping the last one leaves columns
    // 0-17 when there are no ticks.
    m_headers << QStringLiteral("行号") << table.headers();
    if (!withMoveTicks)
        m_headers.removeLast();
    setShowsEmptyRow(true);
}

QVector<int> ContactListModel::designWidths(const QFontMetrics& metrics, bool withMoveTicks)
{
    // Every column starts at 80; with ticks there are 19 columns, without them 18, so index 17
    // (pinyin) exists either way.
    QVector<int> widths(withMoveTicks ? 19 : 18, 80);
    widths[0] = 50;
    widths[1] = 90;
    widths[8] = 200;
    widths[16] = 120;
    widths[17] = 60;
    if (withMoveTicks)
        widths[kMoveColumn] = 40;
    // Room for the digits and the cell's margins on both sides.
    const int number =
        metrics.horizontalAdvance(QStringLiteral("13800000000")) + 2 * metrics.averageCharWidth();
    widths[kMobileColumn] = qMax(widths[kMobileColumn], number);
    widths[kPhoneColumn] = qMax(widths[kPhoneColumn], number);
    return widths;
}

void ContactListModel::load(PageSource source, int total, bool lengthKnown)
{
    m_source = std::move(source);
    startListing(total, lengthKnown);
    // The first page at once: the window selects and shows its first rows right away.
    ensureLoaded(0);
}

// Forgets held rows and the current-row mark, so no brush is left pointing at a row of the old
// listing.
void ContactListModel::clearRows()
{
    m_rows.clear();
    m_currentRow = -1;
}

// Asks the source for the rows at `seek` (an empty page when there is no source), stores them,
// then numbers the first `keep` by absolute position: with 50-row pages, page 2 index 0 gets
// number 101.
int ContactListModel::readRows(int page, const PageSeek& seek, int keep)
{
    QList<Row> rows;
    if (m_source)
        for (const ContactRecord& record : m_source(seek))
            rows << Row{record, 0, false};
    const int read = m_rows.store(page, rows, seek, keep);
    for (int i = 0; i < keep; ++i)
        if (Row* row = m_rows.at(page, i))
            row->number = page * pageRows() + i + 1;
    return read;
}

// The position and code of a held row; an empty list when that row is not held.
QVariantList ContactListModel::rowKey(int page, int index) const
{
    const Row* row = m_rows.at(page, index);
    return row ? QVariantList{row->record.position, row->record.code} : QVariantList{};
}

// Walks from the top until ensureLoaded fails past the end, so a key near the bottom reads every
// page before it; an empty key returns -1 at once.
int ContactListModel::rowOfKey(const QString& key)
{
    if (key.isEmpty())
        return -1;
    for (int r = 0; ensureLoaded(r); ++r)
        if (heldRow(r)->record.code == key)
            return r;
    return -1;
}

const ContactListModel::Row* ContactListModel::rowAt(int row) const
{
    // A row the window asks about before the view showed it (Ctrl+End, a selection by key).
    auto* self = const_cast<ContactListModel*>(this);
    return self->ensureLoaded(row) ? self->heldRow(row) : nullptr;
}

QString ContactListModel::key(int row) const
{
    const Row* listed = rowAt(row);
    return listed ? listed->record.code : QString();
}

const ContactRecord* ContactListModel::record(int row) const
{
    const Row* listed = rowAt(row);
    return listed ? &listed->record : nullptr;
}

bool ContactListModel::isGroupRow(int row) const
{
    const ContactRecord* r = record(row);
    return r && r->isGroup;
}

QString ContactListModel::rowNumberText(int row) const
{
    const Row* listed = rowAt(row);
    return listed ? cellText(*listed, kRowNumberColumn) : QString();
}

// fetchAll first, so the keys reflect every page and any moves made in memory.
QStringList ContactListModel::keysInOrder()
{
    fetchAll();
    QStringList keys;
    for (const Row& row : m_rows.all())
        keys << row.record.code;
    return keys;
}

// Reads only held rows; setData has already fetched every page before any tick was set.
QStringList ContactListModel::tickedKeys() const
{
    QStringList keys;
    for (const Row& row : m_rows.all())
        if (row.ticked)
            keys << row.record.code;
    return keys;
}

// Refuses negative or equal rows and rows past the end before fetching everything.
bool ContactListModel::moveRecord(int from, int to)
{
    if (from < 0 || to < 0 || !ensureLoaded(qMax(from, to)) || from == to)
        return false;
    fetchAll();
    // Reading the whole listing can find it shorter: another desk deleted rows since the count.
    if (qMax(from, to) >= listedCount() || !beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
        return false;
    QList<Row> rows = m_rows.all();
    rows.move(from, to);
    m_rows.setAll(rows, pageRows());
    endMoveRows();
    if (m_currentRow == from)
        m_currentRow = to;
    // Brushes are computed from the row index and m_currentRow, so every shifted row must repaint.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
    return true;
}

void ContactListModel::renumber()
{
    QList<Row> rows = m_rows.all();
    // Numbers only when every page is held, since the numbers are positions in the whole listing.
    if (rows.isEmpty() || !keepsAllPages())
        return;
    for (int r = 0; r < rows.size(); ++r)
        rows[r].number = r + 1;
    m_rows.setAll(rows, pageRows());
    // Only column 0 shows the number, so only that column is repainted.
    emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::DisplayRole});
}

void ContactListModel::setCurrentRow(int row)
{
    // The current row marks every cell's brush, so an unchanged row skips the repaint of the whole
    // grid.
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole});
}

int ContactListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QString ContactListModel::cellText(const Row& row, int column) const
{
    // A group in row 3 shows "3->"; the move column has no text because its check state carries
    // the tick.
    if (column == kRowNumberColumn)
        return QString::number(row.number) + (row.record.isGroup ? QStringLiteral("->") : QString());
    if (column >= 1 && column <= ContactTable::kFieldCount)
        return row.record.field(column);
    if (column == kPinyinColumn)
        return row.record.pinyin;
    return {};
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row();
    const int c = index.column();
    // Reading the page of a row the view shows for the first time (or again after it was dropped).
    const Row* listed = rowAt(r);
    switch (role) {
    case Qt::DisplayRole:
        return listed ? cellText(*listed, c) : QString();
    case Qt::CheckStateRole:
        // A check state only in the tick column, only when ticks are on and the row is held.
        if (c == kMoveColumn && m_withMoveTicks && listed)
            return listed->ticked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c == kRowNumberColumn || c == kMoveColumn)
            return int(Qt::AlignCenter);
        // Column 16 is the last data field and 17 the pinyin.
        if (m_rightAlignTail && (c == 16 || c == kPinyinColumn))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
        return RowBandDelegate::markedRowBrush(role, r, m_currentRow);
    default:
        return {};
    }
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return m_headers.value(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The move tick is the only input of the grid, and groups cannot be moved.
    if (index.column() != kMoveColumn || !m_withMoveTicks)
        return result;
    const Row* row = rowAt(index.row());
    // Pseudo groups are refused like groups, so neither can be ticked.
    if (row && !row->record.isGroup && !row->record.isPseudoGroup)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool ContactListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    // A tick lives until the listing is read again: keep every page from now on.
    fetchAll();
    Row* row = heldRow(index.row());
    if (!row)
        return false;
    // Any value other than Qt::Checked clears the tick.
    row->ticked = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

} // namespace parvel
