#pragma once

#include "addressbook/contact_group_tree.h"
#include "addressbook/contact_store.h"
#include "addressbook/contact_tree.h"
#include "addressbook/ui/contact_list_host.h"
#include "shell/ui/child_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;

namespace parvel {

class ButtonPanel;
class ColumnHeaderMenu;
class ContactBrowser;
class ContactListModel;
class HoverButton;

// "收件人资料" (Fdwxx) and "寄件人资料" (Fzyxx): the group tree, the members of one group or
// the results of a search, and the buttons that add, change, classify, delete, sort and move.
class ContactListWindow : public ChildWindow, public ContactListHost
{
    Q_OBJECT

public:
    static QString layoutKey() { return QStringLiteral("单位信息"); }
    static QString windowClassOf(ContactKind kind);

    ContactListWindow(ContactKind kind, AppContext& context, MainWindow* frame);
    ~ContactListWindow() override;

    const ContactTable& table() const { return m_store.table(); }
    // ContactListHost
    QString currentGroup() const override;
    QString currentKey() const override;
    void showSaved(const QString& group, const QString& code) override;

    // Lists the current group again (after the editor or the move dialog).
    void loadContactList();
    void buildGroupTree();
    const ContactGroupTree& groupTree() const { return m_groups; }
    QStringList tickedKeys() const;
    int currentRow() const;
    void selectRow(int row);
    // The "OpenedFrom" code of this window ("DWXX" / "ZYXX").
    QString openerCode() const;
    // After a move: goes one level up when the shown group lost its last member.
    void leaveEmptiedGroup();

protected:
    void storeLayout() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void placeButtons();
    void restoreLayout();
    void applyRights();
    void listGroup(const QString& group, const QString& select = {});
    void showGroupPath();
    void rowClick();
    void selectTreeNode(const QString& group);
    void search();
    void treeClicked(QTreeWidgetItem* item);
    void gridActivated();
    void openEditor(const ContactEditMode& mode);
    void add() { openEditor({ContactAction::Add}); }
    void copyAdd() { openEditor({ContactAction::Add, true}); }
    void change();
    void classify();
    void openGroup();
    void quitOrBack();
    void removeCurrent();
    void saveOrder();
    void moveTicked();
    void trigger(HoverButton* button);

    ContactStore m_store;
    ContactTree m_tree;
    ContactGroupTree m_groups;
    bool m_searched = false;
    bool m_canAdd = false;
    bool m_canChange = false;
    bool m_canDelete = false;
    bool m_canMove = false;

    QComboBox* m_searchField = nullptr;
    QLineEdit* m_searchText = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLineEdit* m_path = nullptr;
    HoverButton* m_moveButton = nullptr;
    HoverButton* m_orderButton = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_treeView = nullptr;
    ContactBrowser* m_browser = nullptr;
    QTableView* m_grid = nullptr;
    ContactListModel* m_model = nullptr;
    ColumnHeaderMenu* m_columnMenu = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_add = nullptr;
    HoverButton* m_copyAdd = nullptr;
    HoverButton* m_change = nullptr;
    HoverButton* m_delete = nullptr;
    HoverButton* m_classify = nullptr;
    HoverButton* m_open = nullptr;
    HoverButton* m_print = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
