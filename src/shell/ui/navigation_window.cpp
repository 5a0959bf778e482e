/*
 * Builds the navigation window: a scaled banner above a NavigationList with one icon per kEntries
 * entry. A click is routed to the frame's menu actions whose text equals the item's caption, and
 * resizing keeps the banner across the top with the list filling the rest.
 */
#include "shell/ui/navigation_window.h"

#include "shell/app_context.h"
#include "shell/ui/main_window.h"
#include "shell/ui/navigation_list.h"
#include "shell/ui/program_pictures.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStyle>

namespace parvel {
namespace {

constexpr int kBannerHeight = 57;

struct Entry
{
    const char* caption;
    int icon;
};

// Several entries share an icon index, so the index is not unique per entry.
const Entry kEntries[] = {
    {"收件人资料", 0}, {"寄件人资料", 0},   {"省市资料设置", 1}, {"快递开单", 2},
    {"历史快递单", 3}, {"快递模板管理", 4}, {"标签打印", 5},     {"历史标签", 6},
};

} // namespace

NavigationWindow::NavigationWindow(AppContext& context, MainWindow* frame)
    : ChildWindow(QStringLiteral("Fboot"), QStringLiteral("系统导航"), context, frame)
{
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("Image1"));
    m_banner->setScaledContents(true);
    m_banner->setPixmap(ProgramPictures::navigationBanner(context.home()));
    m_list = new NavigationList(this);
    for (const Entry& entry : kEntries) {
        auto* item = new QListWidgetItem(ProgramPictures::navigationIcon(entry.icon),
                                         QString::fromUtf8(entry.caption));
        // The icon index rides in UserRole so that NavigationList::swapItems moves it together
        // with the caption.
        item->setData(Qt::UserRole, entry.icon);
        m_list->addItem(item);
    }
    connect(m_list, &QListWidget::itemClicked, this, &NavigationWindow::openItem);
    // Smallest usable: the banner and a row of three icons beside the scroll bar.
    const int frames = 2 * m_list->frameWidth();
    // With the list's 110×90 grid, the minimum width is 330 plus both frames plus the scroll bar
    // extent, and the minimum height is 57 plus 90 plus both frames.
    setMinimumSize(3 * m_list->gridSize().width() + frames + style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                   kBannerHeight + m_list->gridSize().height() + frames);
}

QStringList NavigationWindow::captions() const
{
    QStringList result;
    for (int i = 0; i < m_list->count(); ++i)
        result << m_list->item(i)->text();
    return result;
}

void NavigationWindow::openItem(QListWidgetItem* item)
{
    if (!item || !frame())
        return;
    // Hidden menu items still open from here, as the navigation always allowed.
    for (QAction* action : frame()->findChildren<QAction*>())
        if (!action->isSeparator() && !action->menu() && action->text() == item->text())
            action->trigger();
}

void NavigationWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    m_banner->setGeometry(0, 0, width(), kBannerHeight);
    m_list->setGeometry(0, kBannerHeight, width(), qMax(0, height() - kBannerHeight));
    // Re-flows the icons to the new width straight away.
    m_list->doItemsLayout();
}

} // namespace parvel
