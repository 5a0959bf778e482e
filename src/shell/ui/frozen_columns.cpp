/*
 * Lays a second QTableView over the grid's left edge that shares its model, selection model and
 * delegate, and shows only the first m_count columns. The grid's header and model signals call
 * syncColumns, which copies hidden state and widths and then calls placeOverGrid to size and
 * position the overlay. The two vertical scroll bars drive each other. The filter on the grid
 * repositions the overlay on resize and show. The filters on the overlay's cells and header pass
 * mouse, wheel and context-menu events to the grid, shifted by its horizontal scroll.
 */
#include "shell/ui/frozen_columns.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>

namespace parvel {

FrozenColumns::FrozenColumns(QTableView* grid, int count)
    : QObject(grid), m_grid(grid), m_frozen(new QTableView(grid)), m_count(count)
{
    m_frozen->setObjectName(grid->objectName() + QStringLiteral("_Frozen"));
    m_frozen->setModel(grid->model());
    // Sharing the selection model makes a row selected on either view show as selected on both.
    m_frozen->setSelectionModel(grid->selectionModel());
    // NoFocus keeps the keyboard on the grid; the overlay only displays and forwards input.
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollMode(grid->verticalScrollMode());
    m_frozen->setSelectionBehavior(grid->selectionBehavior());
    m_frozen->setSelectionMode(grid->selectionMode());
    // Editing happens in the grid, whose cells for these columns lie under the overlay.
    m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_frozen->setItemDelegate(grid->itemDelegate());
    m_frozen->verticalHeader()->hide();
    m_frozen->verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setHighlightSections(false);
    // Fixed sections: the overlay's widths come only from syncColumns copying the grid's.
    m_frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A grid without a header (a footer row) gets a frozen part without one.
    m_frozen->horizontalHeader()->setVisible(!grid->horizontalHeader()->isHidden());
    m_frozen->horizontalHeader()->setFixedHeight(headerHeight());
    // Puts the grid's viewport beneath the overlay, so the overlay stays on top of the scrolled
    // cells.
    grid->viewport()->stackUnder(m_frozen);

    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this, &FrozenColumns::syncColumns);
    connect(grid->horizontalHeader(), &QHeaderView::geometriesChanged, this, &FrozenColumns::placeOverGrid);
    connect(grid->model(), &QAbstractItemModel::modelReset, this, &FrozenColumns::syncColumns);
    // The two connections form a loop. It stops after one echo because QScrollBar::setValue emits
    // nothing when the value is unchanged.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
            &QScrollBar::setValue);
    grid->installEventFilter(this);
    m_frozen->viewport()->installEventFilter(this);
    m_frozen->horizontalHeader()->viewport()->installEventFilter(this);
    // No signal has fired yet, so the first sync and placement run here.
    syncColumns();
    m_frozen->show();
}

int FrozenColumns::frozenWidth() const
{
    int width = 0;
    // Counts only columns the model has, so a count above columnCount adds nothing, and hidden
    // columns add zero. Example: count 2 with widths 40 and 120 gives 160.
    for (int c = 0; c < m_count && c < m_grid->model()->columnCount(); ++c)
        if (!m_grid->isColumnHidden(c))
            width += m_grid->columnWidth(c);
    return width;
}

int FrozenColumns::headerHeight() const
{
    const QHeaderView* header = m_grid->horizontalHeader();
    // A hidden header takes no room, so the overlay then starts right at the top of the cells.
    return header->isHidden() ? 0 : header->height();
}

void FrozenColumns::syncColumns()
{
    const int columns = m_grid->model()->columnCount();
    // Every column from m_count on is hidden on the overlay, so it shows exactly the frozen
    // columns that are visible on the grid.
    for (int c = 0; c < columns; ++c) {
        const bool shown = c < m_count && !m_grid->isColumnHidden(c);
        m_frozen->setColumnHidden(c, !shown);
        if (shown)
            m_frozen->setColumnWidth(c, m_grid->columnWidth(c));
    }
    placeOverGrid();
}

void FrozenColumns::placeOverGrid()
{
    const int frame = m_grid->frameWidth();
    m_frozen->horizontalHeader()->setFixedHeight(headerHeight());
    // x skips the grid's row header and frame. The height is the cell viewport plus the header:
    // viewport 300 and header 24 give 324.
    m_frozen->setGeometry(m_grid->verticalHeader()->width() + frame, frame, frozenWidth(),
                          m_grid->viewport()->height() + headerHeight());
    // Brings the overlay's rows back in line with the grid's after the new geometry.
    m_frozen->verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
}

// A point on the frozen view is the same place of the grid's content: the frozen columns start
// at the content's left edge, which the grid shows shifted by its horizontal scrolling.
bool FrozenColumns::forwardMouse(QWidget* target, const QPoint& shift, QEvent* event)
{
    // A wheel event is rebuilt at the shifted position, keeping its deltas, buttons, phase and
    // inversion; the original is consumed.
    if (auto* wheel = dynamic_cast<QWheelEvent*>(event)) {
        QWheelEvent moved(wheel->position() + shift, wheel->globalPosition(), wheel->pixelDelta(),
                          wheel->angleDelta(), wheel->buttons(), wheel->modifiers(), wheel->phase(),
                          wheel->inverted());
        QCoreApplication::sendEvent(target, &moved);
        return true;
    }
    // Every other event reaching here is a mouse press, release, double click or move, since
    // eventFilter forwards only those and wheel and menu events.
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Only the local position is shifted; the scene and global positions already match the same
    // screen point.
    QMouseEvent moved(mouse->type(), mouse->position() + shift, mouse->scenePosition(),
                      mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
    QCoreApplication::sendEvent(target, &moved);
    return true;
}

bool FrozenColumns::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid) {
        // Grid events are never consumed; only a resize or show needs the overlay placed again.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            placeOverGrid();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        break;
    default:
        return false;
    }
    // The shift is how far the grid's content is scrolled sideways. Scrolled 50 pixels, column 0
    // sits at -50 on the grid but at 0 on the overlay, so x moves by -50.
    const QPoint shift(m_grid->columnViewportPosition(0) - m_frozen->columnViewportPosition(0), 0);
    // Events on the overlay's cells go to the grid's cells, and those on its header go to the
    // grid's header.
    const bool cells = watched == m_frozen->viewport();
    if (event->type() == QEvent::ContextMenu) {
        // The column menu listens on the grid's cells and on its header.
        auto* menu = static_cast<QContextMenuEvent*>(event);
        QContextMenuEvent moved(menu->reason(), menu->pos() + shift, menu->globalPos(), menu->modifiers());
        // The menu event goes to the header widget itself, while mouse events go to the header's
        // viewport.
        QCoreApplication::sendEvent(cells ? m_grid->viewport() : m_grid->horizontalHeader(), &moved);
        // Returning true keeps the overlay from handling the event as well.
        return true;
    }
    return forwardMouse(cells ? m_grid->viewport() : m_grid->horizontalHeader()->viewport(), shift, event);
}

} // namespace parvel
