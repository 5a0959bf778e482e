#pragma once

#include "shell/layout_store.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QTableView;

namespace parvel {

// The header menu of a list grid: "隐藏此列" hides the current column, "添加一列" offers the
// hidden ones back, "恢复默认" does nothing. Both changes are stored at once under the
// window's layout key. A grid of many columns may list them under group items of "添加一列".
class ColumnHeaderMenu : public QObject
{
    Q_OBJECT

public:
    // Columns first..last listed under one item of "添加一列".
    struct Group
    {
        QString caption;
        int first;
        int last;
    };

    ColumnHeaderMenu(QTableView* grid, const LayoutStore& store, const QString& billName,
                     const QList<Group>& groups = {});

    QMenu* menu() const { return m_menu; }
    // Rebuilds the "添加一列" items from the grid's headers and current widths.
    void rebuild();
    void hideCurrentColumn();
    void showColumn(int column);
    // What a right click does at a point of the header (or the grid's viewport).
    void rightClickHeader(const QPoint& position);
    void rightClickCell(const QPoint& viewportPosition);
    int currentColumn() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QTableView> m_grid;
    LayoutStore m_store;
    QString m_billName;
    QMenu* m_menu = nullptr;
    QMenu* m_addMenu = nullptr;
    QList<Group> m_groups;
    QList<QAction*> m_columnItems;
};

} // namespace parvel
