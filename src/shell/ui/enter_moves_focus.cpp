#include "shell/ui/enter_moves_focus.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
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
    if (qobject_cast<const QLineEdit*>(widget) && widget->parentWidget()
        && (qobject_cast<const QComboBox*>(widget->parentWidget())
            || qobject_cast<const QDateTimeEdit*>(widget->parentWidget())))
        control = widget->parentWidget();
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QComboBox*>(control)
           || qobject_cast<const QDateTimeEdit*>(control);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    auto* focused = QApplication::focusWidget();
    if (watched != focused || !isTextControl(focused) || !m_window->isAncestorOf(focused))
        return false;
    // Let the control see the key first (a combo box may close its list), then move on.
    QMetaObject::invokeMethod(
        this, [this, from = QPointer<QWidget>(focused)] { focusNextAfter(from); }, Qt::QueuedConnection);
    return false;
}

void EnterMovesFocus::focusNextAfter(QWidget* from)
{
    if (!from)
        return;
    QWidget* next = from;
    do {
        next = next->nextInFocusChain();
    } while (next != from
             && !(next->isVisible() && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)
                  && m_window->isAncestorOf(next)));
    next->setFocus(Qt::TabFocusReason);
}

} // namespace parvel
