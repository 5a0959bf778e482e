/*
 * Shows a design document's items over a background picture and edits them with mouse, frame and
 * keyboard gestures. Items keep design-pixel boxes, and m_units maps them to screen pixels at the
 * zoom. The selection is an ordered name list whose last name is the current item, and syncFrames
 * keeps one FrameWidget per selected name. A press stores copies of the affected items and a
 * gesture id, and each move applies the whole offset since the press to those copies. The
 * document's itemsChanged and documentReset signals drive repaints, frames and selection.
 */
#include "report/ui/page_canvas.h"

#include "report/design_document.h"
#include "report/report_fonts.h"
#include "report/ui/frame_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace parvel {
namespace {

// A null QRect drops out of united, so the first box starts the union and an empty list gives a
// null rect.
QRect unitedBoxes(const QList<DesignItem>& items)
{
    QRect group;
    for (const DesignItem& item : items)
        group = group.united(item.box);
    return group;
}

} // namespace

PageCanvas::PageCanvas(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageCanvas"));
    setFocusPolicy(Qt::ClickFocus);
    // paintEvent fills every exposed pixel with the Base colour first, so Qt need not erase the
    // widget before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
}

void PageCanvas::setDocument(DesignDocument* document)
{
    // Dropping the old connections first means that setting the same document again never connects
    // its signals twice.
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    if (m_document) {
        connect(m_document, &DesignDocument::itemsChanged, this, &PageCanvas::itemsChanged);
        connect(m_document, &DesignDocument::documentReset, this, &PageCanvas::documentReset);
    }
    // Runs for a null document too, clearing selection, frames and gesture state.
    documentReset();
}

void PageCanvas::setBackground(const QImage& image)
{
    m_background = QPixmap::fromImage(image);
    updateExtent();
    update();
}

void PageCanvas::setItemColour(const QColor& colour)
{
    m_itemColour = colour;
    update();
}

void PageCanvas::setZoom(double zoom)
{
    m_units.setZoom(zoom);
    updateExtent();
    syncFrames();
    update();
}

QSize PageCanvas::sizeHint() const
{
    // The size is the one updateExtent chose from the content, so a layout asks for exactly that.
    return size();
}

void PageCanvas::updateExtent()
{
    // The picture's natural size is the starting extent; only visible items widen it, so removed
    // items leave no empty room.
    QRect extent(QPoint(0, 0), m_background.size());
    if (m_document)
        for (const DesignItem& item : m_document->items())
            if (item.visible)
                extent = extent.united(item.box);
    const QRect screen = m_units.toScreen(extent);
    // Right and bottom edges plus the margin: a screen extent at (0,0) of 800×600 gives 840×640.
    const QSize wanted(screen.x() + screen.width() + kMargin, screen.y() + screen.height() + kMargin);
    if (wanted != size())
        resize(wanted.expandedTo(QSize(kMargin, kMargin)));
}

QRect PageCanvas::screenBox(const QString& name) const
{
    const DesignItem* item = m_document ? m_document->item(name) : nullptr;
    return item ? m_units.toScreen(item->box) : QRect();
}

QRect PageCanvas::paintedArea(const QRect& screenBox) const
{
    // The frame and its handles reach a little outside the box.
    const int margin = FrameGeometry::kBorder + 2;
    return screenBox.adjusted(-margin, -margin, margin, margin);
}

QString PageCanvas::itemAt(const QPoint& canvasPos) const
{
    if (!m_document)
        return {};
    // The walk starts at the top of the stacking order, so where boxes overlap the item drawn last
    // wins; hidden items are skipped.
    const QList<const DesignItem*> items = stacked();
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items.at(i)->visible && m_units.toScreen(items.at(i)->box).contains(canvasPos))
            return items.at(i)->name;
    return {};
}

void PageCanvas::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect exposed = event->rect();
    painter.fillRect(exposed, palette().color(QPalette::Base));
    if (!m_background.isNull()) {
        const QRect picture = m_units.toScreen(QRect(QPoint(0, 0), m_background.size()));
        const QRect target = picture & exposed;
        if (!target.isEmpty()) {
            // Only the exposed part of the picture is drawn: a large scan repaints quickly while
            // a box is dragged over it.
            const QRectF source(target.x() / m_units.zoom(), target.y() / m_units.zoom(),
                                target.width() / m_units.zoom(), target.height() / m_units.zoom());
            // The source divides the target by the zoom to reach picture pixels: at zoom 2, a
            // target at (100,40) of 200×100 reads the picture's (50,20) of 100×50.
            painter.drawPixmap(QRectF(target), m_background, source);
        }
    }
    if (!m_document)
        return;
    // Painting goes bottom to top, so raised items cover the rest; only items touching the exposed
    // rect are drawn.
    for (const DesignItem* item : stacked())
        if (item->visible && m_units.toScreen(item->box).intersects(exposed))
            paintItem(painter, *item);
}

QList<const DesignItem*> PageCanvas::stacked() const
{
    QList<const DesignItem*> items;
    if (!m_document)
        return items;
    for (const DesignItem& item : m_document->items())
        if (!m_raised.contains(item.name))
            items << &item;
    // Raised names keep the order they were raised in; a name the document no longer has is
    // skipped.
    for (const QString& name : m_raised)
        if (const DesignItem* item = m_document->item(name))
            items << item;
    return items;
}

void PageCanvas::raiseItem(const QString& name)
{
    // Removing first keeps each name once, so raising an item again moves it to the top.
    m_raised.removeAll(name);
    m_raised << name;
    // Only the item's own area is repainted, with the frame's margin around it.
    update(paintedArea(screenBox(name)));
}

void PageCanvas::paintItem(QPainter& painter, const DesignItem& item) const
{
    const QRect box = m_units.toScreen(item.box);
    // Pictures are drawn scaled into their box, or as a grey block while they have no image; they
    // get no fill, border or text.
    if (item.kind == DesignItem::Kind::Picture) {
        if (item.picture.isNull())
            painter.fillRect(box, Qt::lightGray);
        else
            painter.drawImage(box, item.picture);
        return;
    }
    painter.fillRect(box, m_itemColour);
    painter.setPen(m_itemColour.darker(130));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    ReportFont font = item.font;
    // The point size follows the zoom, so the text keeps its size relative to the box.
    font.pointSize *= m_units.zoom();
    painter.setFont(reportFont(font));
    painter.setPen(Qt::black);
    painter.drawText(box.adjusted(2, 1, -2, 0),
                     int(horizontalAlignment(item.align) | Qt::AlignTop | Qt::TextWordWrap), item.text);
}

void PageCanvas::select(const QString& name, bool add)
{
    if (!m_document || !m_document->item(name))
        return;
    if (!add)
        m_selection.clear();
    // Removing before appending puts an already selected name at the end as the current item,
    // without a duplicate.
    m_selection.removeAll(name);
    m_selection << name;
    syncFrames();
    emit selectionChanged();
}

void PageCanvas::clearSelection()
{
    // The early return means selectionChanged is emitted only when something was selected.
    if (m_selection.isEmpty())
        return;
    m_selection.clear();
    syncFrames();
    emit selectionChanged();
}

void PageCanvas::toggle(const QString& name)
{
    if (m_selection.contains(name)) {
        m_selection.removeAll(name);
        syncFrames();
        emit selectionChanged();
    } else {
        // Adding goes through select, which ignores names the document lacks and makes the name
        // current.
        select(name, true);
    }
}

FrameWidget* PageCanvas::frameOf(const QString& name) const
{
    return m_frames.value(name);
}

QList<FrameWidget*> PageCanvas::frames() const
{
    QList<FrameWidget*> frames;
    for (const QString& name : m_selection)
        if (FrameWidget* frame = m_frames.value(name))
            frames << frame;
    return frames;
}

void PageCanvas::syncFrames()
{
    // Frames whose names left the selection are hidden now and deleted later, because this can run
    // from a frame's own pressed signal (framePressed then toggle).
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (m_selection.contains(it.key())) {
            ++it;
            continue;
        }
        it.value()->hide();
        it.value()->deleteLater();
        it = m_frames.erase(it);
    }
    for (const QString& name : std::as_const(m_selection)) {
        FrameWidget* frame = m_frames.value(name);
        if (!frame) {
            frame = new FrameWidget(name, this);
            connect(frame, &FrameWidget::pressed, this, &PageCanvas::framePressed);
            connect(frame, &FrameWidget::dragged, this, &PageCanvas::dragTo);
            connect(frame, &FrameWidget::released, this, &PageCanvas::endGesture);
            m_frames.insert(name, frame);
        }
        // Every remaining frame is placed again, so a zoom or an item change also moves the frames
        // already shown.
        frame->frameItem(screenBox(name));
        frame->show();
        frame->raise();
    }
    // Focus sits on the current frame; key presses it does not handle pass up to this canvas's
    // keyPressEvent.
    if (FrameWidget* current = m_frames.value(currentItem()))
        current->setFocus();
}

void PageCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus(Qt::MouseFocusReason);
    const QString name = itemAt(event->position().toPoint());
    // A click on bare page clears the selection and starts no gesture.
    if (name.isEmpty()) {
        clearSelection();
        emit backgroundClicked();
        return;
    }
    // A Ctrl+click only toggles membership; no drag starts.
    if (event->modifiers() & Qt::ControlModifier) {
        toggle(name);
        emit itemClicked(name);
        return;
    }
    // A plain click replaces the selection and starts a move at once. The rest of this press still
    // reaches the canvas under Qt's mouse grab, even with a new frame on top, so mouseMoveEvent
    // carries on the drag.
    select(name);
    emit itemClicked(name);
    startGesture(FrameHandle::None, name, event->globalPosition().toPoint());
}

void PageCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // During a gesture every move goes to dragTo, whatever lies under the cursor.
    if (m_interaction != Interaction::Idle) {
        dragTo(event->globalPosition().toPoint());
        return;
    }
    // Items show that they can be dragged; the bare page keeps the plain arrow.
    const bool overItem = !itemAt(event->position().toPoint()).isEmpty();
    setCursor(overItem ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void PageCanvas::mouseReleaseEvent(QMouseEvent*)
{
    // A release of any button ends the gesture; the document keeps the last change.
    endGesture();
}

void PageCanvas::framePressed(const QString& name, FrameHandle handle, const QPoint& globalPos,
                              Qt::KeyboardModifiers modifiers)
{
    // With Ctrl, a handle still resizes; only a Ctrl press inside the frame toggles.
    if ((modifiers & Qt::ControlModifier) && handle == FrameHandle::None) {
        toggle(name);
        emit itemClicked(name);
        return;
    }
    // The pressed frame becomes the current one; the others stay selected.
    m_selection.removeAll(name);
    m_selection << name;
    // The set of names is unchanged (only their order), so the frames need no sync.
    emit selectionChanged();
    emit itemClicked(name);
    startGesture(handle, name, globalPos);
}

void PageCanvas::startGesture(FrameHandle handle, const QString& name, const QPoint& globalPos)
{
    // With no document no gesture starts, and dragTo stays idle because m_interaction stays Idle.
    if (!m_document)
        return;
    m_handle = handle;
    m_interaction = handle == FrameHandle::None ? Interaction::Moving : Interaction::Resizing;
    m_pressGlobal = globalPos;
    // This id goes with every change of the drag, which is how a drag becomes one undoable step.
    m_gesture = m_document->beginGesture();
    m_startItems.clear();
    // A move takes every selected item, a resize only the pressed one; copies are kept so each
    // move works from the state at the press.
    const QStringList names = m_interaction == Interaction::Moving ? m_selection : QStringList{name};
    for (const QString& n : names)
        if (const DesignItem* item = m_document->item(n))
            m_startItems << *item;
}

void PageCanvas::dragTo(const QPoint& globalPos)
{
    if (!m_document || m_interaction == Interaction::Idle || m_startItems.isEmpty())
        return;
    // The whole offset since the press is recomputed from the starting copies on each move, so
    // rounding to design pixels never builds up across events.
    const QPoint delta = m_units.toDesign(globalPos - m_pressGlobal);
    QList<DesignItem> after = m_startItems;
    if (m_interaction == Interaction::Moving) {
        // One delta, found from the group's united box, is applied to every item, so the items
        // keep their places relative to one another.
        const QPoint allowed = FrameGeometry::clampedDelta(unitedBoxes(m_startItems), delta, m_bounds);
        for (DesignItem& item : after)
            item.box.translate(allowed);
        m_document->change(QStringLiteral("移动"), after, m_gesture);
    } else {
        // A resize stored only the pressed item, so first() is that item.
        after.first().box = FrameGeometry::resized(m_startItems.first().box, m_handle, delta, m_bounds);
        m_document->change(QStringLiteral("调整大小"), after, m_gesture);
    }
}

void PageCanvas::endGesture()
{
    m_interaction = Interaction::Idle;
    m_handle = FrameHandle::None;
    m_startItems.clear();
}

// Keyboard edits start from the current boxes and pass no gesture id, so each key press is a step
// of its own.
void PageCanvas::moveSelection(const QPoint& delta)
{
    if (!m_document)
        return;
    QList<DesignItem> after;
    for (const QString& name : std::as_const(m_selection))
        if (const DesignItem* item = m_document->item(name))
            after << *item;
    // As in dragTo, one delta for the whole group keeps the items' relative places.
    const QPoint allowed = FrameGeometry::clampedDelta(unitedBoxes(after), delta, m_bounds);
    for (DesignItem& item : after)
        item.box.translate(allowed);
    m_document->change(QStringLiteral("移动"), after);
}

void PageCanvas::resizeSelection(int dw, int dh)
{
    if (!m_document)
        return;
    QList<DesignItem> after;
    for (const QString& name : std::as_const(m_selection)) {
        const DesignItem* item = m_document->item(name);
        if (!item)
            continue;
        after << *item;
        // Each selected item is resized on its own from its bottom-right corner by the key's ±1
        // step.
        after.last().box =
            FrameGeometry::resized(item->box, FrameHandle::BottomRight, QPoint(dw, dh), m_bounds);
    }
    m_document->change(QStringLiteral("调整大小"), after);
}

void PageCanvas::removeSelection()
{
    if (!m_document)
        return;
    QList<DesignItem> after;
    for (const QString& name : std::as_const(m_selection)) {
        const DesignItem* item = m_document->item(name);
        // Removal only hides the item. Items not marked removable are left out, and removed items
        // stay in the document as invisible.
        if (item && item->removable) {
            after << *item;
            after.last().visible = false;
        }
    }
    m_document->change(QStringLiteral("删除"), after);
    clearSelection();
}

void PageCanvas::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Left:
        step = {-1, 0};
        break;
    case Qt::Key_Right:
        step = {1, 0};
        break;
    case Qt::Key_Up:
        step = {0, -1};
        break;
    case Qt::Key_Down:
        step = {0, 1};
        break;
    case Qt::Key_Delete:
        removeSelection();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // With nothing selected, arrow keys go to QWidget's handler as unhandled.
    if (m_selection.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (shift)
        resizeSelection(step.x(), step.y());
    else
        moveSelection(step);
}

void PageCanvas::itemsChanged(const QStringList& names)
{
    for (const QString& name : names) {
        const QRect now = screenBox(name);
        const DesignItem* item = m_document->item(name);
        // Both the area last drawn and the new one are repainted, so a moved item leaves no trace;
        // m_shownBoxes then records the new area.
        update(paintedArea(m_shownBoxes.value(name)));
        update(paintedArea(now));
        m_shownBoxes.insert(name, now);
        // Hidden items leave the selection, so syncFrames below drops their frames.
        if (item && !item->visible && m_selection.contains(name))
            m_selection.removeAll(name);
    }
    updateExtent();
    syncFrames();
    emit selectionChanged();
}

void PageCanvas::documentReset()
{
    // A reset drops selection, raise order and any gesture, then records each item's screen box so
    // that later itemsChanged calls know the old areas to repaint.
    m_selection.clear();
    m_shownBoxes.clear();
    m_raised.clear();
    endGesture();
    if (m_document)
        for (const DesignItem& item : m_document->items())
            m_shownBoxes.insert(item.name, m_units.toScreen(item.box));
    syncFrames();
    updateExtent();
    update();
    emit selectionChanged();
}

} // namespace parvel
