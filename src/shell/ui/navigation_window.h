#pragma once

#include "shell/ui/child_window.h"

class QLabel;
class QListWidgetItem;

namespace parvel {

class NavigationList;

// "系统导航": the always-open first tab with one icon per main task; a click opens what the
// menu item of the same caption opens.
class NavigationWindow : public ChildWindow
{
    Q_OBJECT

public:
    NavigationWindow(AppContext& context, MainWindow* frame);

    NavigationList* list() const { return m_list; }
    QStringList captions() const;
    // Opens the window named by the item's caption, through the frame's menu.
    void openItem(QListWidgetItem* item);

protected:
    bool canClose() override { return false; }
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_banner = nullptr;
    NavigationList* m_list = nullptr;
};

} // namespace parvel
