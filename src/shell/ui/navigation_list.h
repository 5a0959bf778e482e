#pragma once

#include <QListWidget>

namespace parvel {

// The icon list of the navigation window: dropping an icon on another swaps the two.
class NavigationList : public QListWidget
{
    Q_OBJECT

public:
    explicit NavigationList(QWidget* parent = nullptr);

    // Swaps the captions and icons of two items (what a drop does).
    static void swapItems(QListWidgetItem* dragged, QListWidgetItem* target);

protected:
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace parvel
