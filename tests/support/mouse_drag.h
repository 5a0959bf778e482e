#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace parvel::test {

// One left-button mouse event at a widget point whose screen position is given separately (a
// widget that moves under a drag keeps receiving the events of the press).
inline void sendLeftMouse(QWidget* widget, QEvent::Type type, const QPoint& local, const QPoint& global,
                          Qt::KeyboardModifiers modifiers = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Presses at `from` (widget pixels), moves by `by` in `steps` and releases, as a hand would.
inline void dragBy(QWidget* widget, const QPoint& from, const QPoint& by, int steps = 5)
{
    const QPoint global = widget->mapToGlobal(from);
    sendLeftMouse(widget, QEvent::MouseButtonPress, from, global);
    for (int step = 1; step <= steps; ++step) {
        const QPoint part(by.x() * step / steps, by.y() * step / steps);
        sendLeftMouse(widget, QEvent::MouseMove, from + part, global + part);
    }
    sendLeftMouse(widget, QEvent::MouseButtonRelease, from + by, global + by);
}

} // namespace parvel::test
