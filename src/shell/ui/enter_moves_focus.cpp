#include "shell/ui/enter_moves_focus.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace parvel {

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

bool EnterMovesFocus::isTextControl(const QWidget* widget)
{
    if (!widget)
        return false;
    // The line edit inside an editable combo box or a date picker counts as that control.
    const QWidget* control = widget;
    if (qobject_cast<const QLineEdit*>(widget) && widget->parentWidget() &&
        (qobject_cast<const QComboBox*>(widget->parentWidget()) ||
         qobject_cast<const QDateTimeEdit*>(widget->parentWidget())))
        control = widget->parentWidget();
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control) ||
           qobject_cast<const QDateTimeEdit*>(control);
}

namespace {

// Enter in the open list of a drop-down picks the entry there; the move on starts from the
// drop-down that owns the list.
QWidget* controlOf(QWidget* focused)
{
    for (QWidget* owner = focused ? focused->parentWidget() : nullptr; owner; owner = owner->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(owner); combo && combo->view() == focused)
            return combo;
    return focused;
}

} // namespace

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* focused = QApplication::focusWidget();
    QWidget* control = controlOf(focused);
    // An open list picks its entry and closes on the shortcut check, before the key press.
    const bool inList = control != focused;
    if (inList != (event->type() == QEvent::ShortcutOverride))
        return false;
    if (watched != focused || !isTextControl(control) || !m_window->isAncestorOf(control))
        return false;
    // Let the control see the key first (a combo box may close its list), then move on.
    QMetaObject::invokeMethod(
        this, [this, from = QPointer<QWidget>(control)] { focusNextAfter(from); }, Qt::QueuedConnection);
    return false;
}

void EnterMovesFocus::focusNextAfter(QWidget* from)
{
    if (!from)
        return;
    // A drop-down's list closes after a short flash of the picked entry and then gives the focus
    // back to the drop-down: move on once it has.
    if (auto* combo = qobject_cast<QComboBox*>(from); combo && combo->view()->isVisible()) {
        QTimer::singleShot(20, this, [this, from = QPointer<QWidget>(from)] { focusNextAfter(from); });
        return;
    }
    QWidget* next = from;
    // Parts of a control (the edit box inside a drop-down or a date picker) hand their focus to
    // the control itself: they are no next field.
    do {
        next = next->nextInFocusChain();
    } while (next != from &&
             !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus) &&
               !next->focusProxy() && m_window->isAncestorOf(next)));
    next->setFocus(Qt::TabFocusReason);
}

} // namespace parvel
