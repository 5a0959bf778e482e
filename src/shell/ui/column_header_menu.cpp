/*
 * Attaches a column menu to a table view's header. Event filters on the header and the viewport
 * catch right clicks, record the column in the grid's "menuColumn" property and move the current
 * cell to it. The header menu then hides that column or shows a hidden one again. Both changes set
 * the column width and store it through the layout store under the bill name; a storage failure is
 * only logged, and the grid keeps the change. The "添加一列" entries are built by rebuild and later
 * kept in step by hide and show.
 */
#include "shell/ui/column_header_menu.h"

#include "shell/ui/grid_columns.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QtDebug>

namespace parvel {

ColumnHeaderMenu::ColumnHeaderMenu(QTableView* grid, const LayoutStore& store, const QString& billName,
                                   const QList<Group>& groups)
    : QObject(grid), m_grid(grid), m_store(store), m_billName(billName), m_groups(groups)
{
    m_menu = new QMenu(grid);
    m_menu->setObjectName(QStringLiteral("ColumnMenu"));
    QAction* hide = m_menu->addAction(QStringLiteral("隐藏此列"));
    hide->setObjectName(QStringLiteral("HideColumn"));
    connect(hide, &QAction::triggered, this, &ColumnHeaderMenu::hideCurrentColumn);
    m_addMenu = m_menu->addMenu(QStringLiteral("添加一列"));
    m_addMenu->setObjectName(QStringLiteral("AddColumn"));
    QAction* reset = m_menu->addAction(QStringLiteral("恢复默认"));
    reset->setObjectName(QStringLiteral("RestoreDefault"));
    // Header clicks open the menu and viewport clicks only pick the column; the filter consumes
    // context-menu events in both places.
    grid->horizontalHeader()->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    rebuild();
}

void ColumnHeaderMenu::rebuild()
{
    m_addMenu->clear();
    m_columnItems.clear();
    // clear() leaves the group submenus as children of m_addMenu, so they are deleted here, later
    // by the event loop.
    for (QMenu* sub : m_addMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    if (!m_grid || !m_grid->model())
        return;
    const QAbstractItemModel* model = m_grid->model();
    QMenu* under = m_addMenu;
    // Column 0 is never offered. A group opens a submenu at its first column, and later columns go
    // into it until the next group starts: with groups starting at 5 and 9, columns 1–4 are top
    // level, 5–8 go in the first submenu and 9 onward in the second.
    for (int i = 1; i < model->columnCount(); ++i) {
        for (const Group& group : m_groups)
            if (group.first == i)
                under = m_addMenu->addMenu(group.caption);
        QAction* item = under->addAction(model->headerData(i, Qt::Horizontal).toString());
        m_columnItems << item;
        item->setData(i);
        // Only zero-width columns are offered; the item's data holds its column so hide and show
        // can find it.
        item->setVisible(columnWidth(m_grid, i) < 1);
        connect(item, &QAction::triggered, this, [this, i] { showColumn(i); });
    }
}

int ColumnHeaderMenu::currentColumn() const
{
    // Set by the right-click handlers; before any click the property is invalid and toInt gives 0,
    // which hideCurrentColumn refuses.
    return m_grid ? m_grid->property("menuColumn").toInt() : 0;
}

void ColumnHeaderMenu::hideCurrentColumn()
{
    const int column = currentColumn();
    if (column < 1)
        return;
    setColumnWidth(m_grid, column, 0);
    try {
        m_store.hideColumn(m_billName, column);
    } catch (const std::exception& e) {
        qWarning() << "column width not stored:" << e.what();
    }
    // Offers the hidden column again at once, without a rebuild.
    for (QAction* item : std::as_const(m_columnItems))
        if (item->data().toInt() == column)
            item->setVisible(true);
}

void ColumnHeaderMenu::showColumn(int column)
{
    QAction* item = nullptr;
    // Any matching item found later replaces an earlier one.
    for (QAction* candidate : std::as_const(m_columnItems))
        if (candidate->data().toInt() == column)
            item = candidate;
    if (!item || !m_grid)
        return;
    item->setVisible(false);
    // The width derived from the header text is used when storing fails; on success the store's
    // width replaces it.
    int width = LayoutStore::shownColumnWidth(item->text());
    try {
        width = m_store.showColumn(m_billName, column, item->text());
    } catch (const std::exception& e) {
        qWarning() << "column width not stored:" << e.what();
    }
    setColumnWidth(m_grid, column, width);
}

void ColumnHeaderMenu::rightClickHeader(const QPoint& position)
{
    const int column = m_grid->horizontalHeader()->logicalIndexAt(position);
    if (column < 0)
        return;
    m_grid->setProperty("menuColumn", column);
    const QModelIndex current = m_grid->currentIndex();
    // The current cell keeps its row, or row 0 when there is none, and moves to the clicked
    // column; an empty grid keeps its current index.
    if (m_grid->model()->rowCount() > 0)
        m_grid->setCurrentIndex(m_grid->model()->index(current.isValid() ? current.row() : 0, column));
    m_menu->popup(m_grid->horizontalHeader()->mapToGlobal(position));
}

void ColumnHeaderMenu::rightClickCell(const QPoint& viewportPosition)
{
    const QModelIndex index = m_grid->indexAt(viewportPosition);
    // A click on a cell records the column but opens no menu; a click outside any cell changes
    // nothing.
    if (index.isValid()) {
        m_grid->setProperty("menuColumn", index.column());
        m_grid->setCurrentIndex(index);
    }
}

bool ColumnHeaderMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu || !m_grid)
        return false;
    const QPoint position = static_cast<QContextMenuEvent*>(event)->pos();
    if (watched == m_grid->horizontalHeader())
        rightClickHeader(position);
    else
        rightClickCell(position);
    // Every context-menu event on the header or the viewport stops here, so neither shows another
    // menu.
    return true;
}

} // namespace parvel
