#pragma once

#include "shell/edit_mode.h"
#include "shell/ui/child_window.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QStandardItemModel;
class QTableView;
class QTreeWidget;

namespace parvel {

class HoverButton;
class ReferenceListStore;

// "其它资料" (Fqtxx): the seven reference lists of Qtype, one shown at a time.
class ReferenceListWindow : public ChildWindow
{
    Q_OBJECT

public:
    static QString layoutKey() { return QStringLiteral("其它资料"); }

    ReferenceListWindow(AppContext& context, MainWindow* frame);
    ~ReferenceListWindow() override;

    QString listName() const { return m_list; }
    QString currentItem() const;
    int currentRow() const;
    void selectRow(int row);
    // Shows a list as a click on its tree node does.
    void chooseList(const QString& name);
    // Lists the shown list again and makes the item `select` current.
    void reload(const QString& select = {});

protected:
    void storeLayout() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void loadItems(const QStringList& items, const QString& select);
    void rowClick();
    void applyRights();
    void search();
    void openDialog(EditMode mode);
    void removeCurrent();
    void saveOrder();
    const ReferenceListStore& store() const;

    std::unique_ptr<ReferenceListStore> m_store;
    QString m_list;
    bool m_searched = false;

    QTreeWidget* m_tree = nullptr;
    QSplitter* m_splitter = nullptr;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    QComboBox* m_searchField = nullptr;
    QLineEdit* m_searchText = nullptr;
    QLabel* m_pathList = nullptr;
    QLabel* m_pathItem = nullptr;
    HoverButton* m_order = nullptr;
    HoverButton* m_add = nullptr;
    HoverButton* m_change = nullptr;
    HoverButton* m_delete = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
