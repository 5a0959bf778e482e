/*
 * Draws a dotted frame with black handle squares over one canvas item and turns mouse gestures on
 * it into signals carrying the item's name, the handle under the press and global screen
 * positions. A left press sets m_pressed and emits pressed; moves then emit dragged until a left
 * release emits released. Without a press, moves only change the cursor to match the handle under
 * it.
 */
#include "report/ui/frame_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace parvel {

FrameWidget::FrameWidget(const QString& itemName, QWidget* parent) : QWidget(parent), m_itemName(itemName)
{
    setObjectName(QStringLiteral("Sizer"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::SizeAllCursor);
}

void FrameWidget::frameItem(const QRect& itemBox)
{
    setGeometry(FrameGeometry::frameAround(itemBox));
}

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The inset keeps the one-pixel dotted line inside the widget's edges.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    for (int n = 1; n <= FrameGeometry::kHandleCount; ++n)
        painter.fillRect(handleRect(FrameGeometry::handle(n)), Qt::black);
}

Qt::CursorShape FrameWidget::cursorFor(FrameHandle handle)
{
    switch (handle) {
    case FrameHandle::TopLeft:
    case FrameHandle::BottomRight:
        return Qt::SizeFDiagCursor;
    case FrameHandle::TopRight:
    case FrameHandle::BottomLeft:
        return Qt::SizeBDiagCursor;
    case FrameHandle::Top:
    case FrameHandle::Bottom:
        return Qt::SizeVerCursor;
    case FrameHandle::Left:
    case FrameHandle::Right:
        return Qt::SizeHorCursor;
    case FrameHandle::None:
        break;
    }
    return Qt::SizeAllCursor;
}

void FrameWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    setFocus(Qt::MouseFocusReason);
    // The handle is hit-tested in the frame's own pixels, but the press is reported in global
    // pixels, which stay valid while the owner moves the frame during the drag.
    const FrameHandle handle = FrameGeometry::handleAt(event->position().toPoint(), size());
    emit pressed(m_itemName, handle, event->globalPosition().toPoint(), event->modifiers());
}

void FrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        setCursor(cursorFor(FrameGeometry::handleAt(event->position().toPoint(), size())));
        return;
    }
    emit dragged(event->globalPosition().toPoint());
}

void FrameWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no left press before it emits nothing.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    emit released();
}

} // namespace parvel
