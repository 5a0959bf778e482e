#include "shell/ui/navigation_list.h"

#include <QDragMoveEvent>
#include <QDropEvent>

namespace parvel {

NavigationList::NavigationList(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListView1"));
    setViewMode(QListView::IconMode);
    setIconSize(QSize(48, 48));
    setGridSize(QSize(110, 90));
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Snap);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setWordWrap(true);
}

void NavigationList::swapItems(QListWidgetItem* dragged, QListWidgetItem* target)
{
    if (!dragged || !target || dragged == target)
        return;
    // A caption's rectangle follows its text: the view repaints the new rectangles by itself,
    // the parts of the old ones outside them would keep a piece of the old caption.
    QListWidget* list = dragged->listWidget();
    const QRect before = list ? list->visualItemRect(dragged) | list->visualItemRect(target) : QRect();
    const QString text = dragged->text();
    const QIcon icon = dragged->icon();
    const QVariant index = dragged->data(Qt::UserRole);
    dragged->setText(target->text());
    dragged->setIcon(target->icon());
    dragged->setData(Qt::UserRole, target->data(Qt::UserRole));
    target->setText(text);
    target->setIcon(icon);
    target->setData(Qt::UserRole, index);
    if (list)
        list->viewport()->update(before);
}

void NavigationList::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() == this && itemAt(event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void NavigationList::dropEvent(QDropEvent* event)
{
    QListWidgetItem* target = itemAt(event->position().toPoint());
    if (event->source() != this || !target) {
        event->ignore();
        return;
    }
    swapItems(currentItem(), target);
    setCurrentItem(target);
    event->setDropAction(Qt::CopyAction); // nothing is removed from the list
    event->accept();
}

} // namespace parvel
