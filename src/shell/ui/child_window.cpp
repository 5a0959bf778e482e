/*
 * Base of the working windows. It is built without a parent, named uniquely through the frame, and
 * deleted once a close goes through. open adds it to the frame as a tab, or shows it as a
 * top-level window when there is no frame. A close asks canClose, then stores the layout, then
 * emits closing, in that order.
 */
#include "shell/ui/child_window.h"

#include "shell/ui/enter_moves_focus.h"
#include "shell/ui/main_window.h"

#include <QCloseEvent>

namespace parvel {

ChildWindow::ChildWindow(const QString& windowClass, const QString& caption, AppContext& context,
                         MainWindow* frame)
    : QWidget(nullptr), m_windowClass(windowClass), m_context(context), m_frame(frame)
{
    // Without a frame the class name is used unchanged, so two frameless instances share one name.
    setObjectName(frame ? frame->uniqueWindowName(windowClass) : windowClass);
    setWindowTitle(caption);
    // After an accepted close the widget is deleted; anyone keeping a pointer to it must drop it
    // on closing().
    setAttribute(Qt::WA_DeleteOnClose);
}

ChildWindow::~ChildWindow() = default;

QString ChildWindow::tabKey() const
{
    return QStringLiteral("P") + objectName();
}

void ChildWindow::open()
{
    if (m_frame)
        m_frame->addChildWindow(this);
    else
        show();
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    // An ignored close keeps the window open and stores no layout.
    if (!canClose()) {
        event->ignore();
        return;
    }
    // The layout is stored before closing() is emitted and before the widget is deleted.
    storeLayout();
    emit closing();
    QWidget::closeEvent(event);
}

void ChildWindow::enableEnterMovesFocus()
{
    // Each call creates another EnterMovesFocus on this window.
    new EnterMovesFocus(this);
}

} // namespace parvel
