/*
 * Adjusts the style of selected cells in the given columns before painting: the highlight takes
 * the palette's highlighted-text colour and the text turns black, while other cells keep the
 * default selection colours.
 */
#include "shell/ui/check_cell_delegate.h"

namespace parvel {

CheckCellDelegate::CheckCellDelegate(const QSet<int>& checkColumns, QObject* parent)
    : QStyledItemDelegate(parent), m_checkColumns(checkColumns)
{
}

void CheckCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Unselected cells and cells outside the check columns keep the style set by the base class.
    if (!m_checkColumns.contains(index.column()) || !(option->state & QStyle::State_Selected))
        return;
    const QColor background = option->palette.color(QPalette::HighlightedText);
    option->palette.setColor(QPalette::Highlight, background);
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
    // The background brush is set as well, so the whole cell takes the same colour as the
    // highlight.
    option->backgroundBrush = background;
}

} // namespace parvel
