/*
 * Paints the rows of the program's grids with an alternating band and keeps ticks readable in
 * selected check-box columns. The static rowBand and markedRowBrush let models return the same
 * colours the delegate applies. initStyleOption fills in the band where the model gave no
 * background, and paint draws read-only ticks centred through the style. setUpListGrid applies the
 * shared grid settings and installs the delegate, which the grid owns.
 */
#include "shell/ui/row_band_delegate.h"

#include "common/delphi_color.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace parvel {

RowBandDelegate::RowBandDelegate(QObject* parent, const QSet<int>& checkColumns)
    : QStyledItemDelegate(parent), m_checkColumns(checkColumns)
{
}

QBrush RowBandDelegate::rowBand(int row)
{
    // Even rows get the band: rows 0 and 2 are banded, while rows 1 and 3 get an empty brush that
    // leaves the view's own background.
    return row % 2 == 0 ? QBrush(fromDelphiColor(colors::kBand)) : QBrush();
}

QVariant RowBandDelegate::markedRowBrush(int role, int row, int currentRow)
{
    const bool current = row == currentRow;
    if (role == Qt::BackgroundRole)
        return current ? QBrush(QGuiApplication::palette().color(QPalette::Highlight)) : rowBand(row);
    if (role == Qt::ForegroundRole)
        return current ? QBrush(QGuiApplication::palette().color(QPalette::HighlightedText))
                       : QBrush(Qt::black);
    // An invalid variant for every other role leaves those roles to the model's own data.
    return {};
}

void RowBandDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only a model-supplied background wins over the band; the base call has already copied any
    // such brush into the option.
    if (option->backgroundBrush.style() == Qt::NoBrush)
        option->backgroundBrush = rowBand(index.row());
    // Outside the check columns, and for unselected cells, the normal selection colours stay.
    if (!m_checkColumns.contains(index.column()) || !(option->state & QStyle::State_Selected))
        return;
    // A selected check cell swaps the highlight for the highlight-text colour and uses black text
    // on it, so the tick indicator does not vanish into the selection colour.
    const QColor background = option->palette.color(QPalette::HighlightedText);
    option->palette.setColor(QPalette::Highlight, background);
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
    option->backgroundBrush = background;
}

void RowBandDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    const QVariant check = index.data(Qt::CheckStateRole);
    // Default painting is used for cells outside the check columns, cells with no check state and
    // checkable cells; default painting places the indicator beside the text.
    if (!m_checkColumns.contains(index.column()) || !check.isValid() ||
        (index.flags() & Qt::ItemIsUserCheckable)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget* widget = cell.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &cell, widget);
    QStyleOptionViewItem tick = cell;
    // The indicator keeps the size the style asks for but is centred in the whole cell rectangle.
    tick.rect = QStyle::alignedRect(cell.direction, Qt::AlignCenter, box.size(), cell.rect);
    // Focus is dropped from the tick option so no focus frame is drawn around the indicator.
    tick.state &= ~QStyle::State_HasFocus;
    tick.state |= check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    // The cell is drawn without its own indicator and the centred one is drawn on top; otherwise
    // two ticks would appear.
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &tick, painter, widget);
}

void setUpListGrid(QTableView* grid, const QSet<int>& checkColumns)
{
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setHighlightSections(false);
    // The delegate's parent is the grid, so it is destroyed together with the grid.
    grid->setItemDelegate(new RowBandDelegate(grid, checkColumns));
}

} // namespace parvel
