#pragma once

#include "report/frame_geometry.h"

#include <QWidget>

namespace parvel {

// The frame laid over a selected item of the design canvas: transparent, kBorder pixels wider
// than the item on each side, with eight black handle squares. Pressing inside it (not on a
// handle) starts a move, pressing a handle a resize in that handle's direction; the frame only
// reports the gesture, its owner changes the item and places the frame again.
class FrameWidget : public QWidget
{
    Q_OBJECT

public:
    FrameWidget(const QString& itemName, QWidget* parent);

    QString itemName() const { return m_itemName; }
    // Lays the frame around the item's box (in the parent's pixels).
    void frameItem(const QRect& itemBox);
    QRect handleRect(FrameHandle handle) const { return FrameGeometry::handleRect(handle, size()); }

signals:
    // A press at a handle (None: inside), in global screen pixels.
    void pressed(const QString& itemName, FrameHandle handle, const QPoint& globalPos,
                 Qt::KeyboardModifiers modifiers);
    void dragged(const QPoint& globalPos);
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    static Qt::CursorShape cursorFor(FrameHandle handle);

    QString m_itemName;
    bool m_pressed = false;
};

} // namespace parvel
