/*
 * Declares the picker dialog: it owns a ContactStore for one ContactKind and a ContactBrowser over
 * it, and as a ContactListHost it reports the browser's current group and key and lists a saved
 * contact through showSaved. The widget pointers are filled in buildControls and point at children
 * of the dialog or of the browser.
 */
#pragma once

#include "addressbook/contact_store.h"
#include "addressbook/ui/contact_list_host.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace parvel {

class AppContext;
class ColumnHeaderMenu;
class ContactBrowser;
class ContactListModel;
class HoverButton;

// "收件人选择" (FdwxxSL) / "职员选择" (FzyxxSL): walks the address book, searches and adds. The
// caller runs exec(); when it ends accepted, chosenCode() is the contact chosen with "选 中(S)".
class ContactPicker : public QDialog, public ContactListHost
{
    Q_OBJECT

public:
    // Number of clickable segments the path bar offers; deeper levels of a group path get none.
    static constexpr int kPathButtons = 8;

    ContactPicker(ContactKind kind, AppContext& context, QWidget* parent);
    ~ContactPicker() override;

    QString layoutKey() const;
    QString chosenCode() const { return m_chosenCode; }
    // ContactListHost
    QString currentGroup() const override;
    QString currentKey() const override;
    void showSaved(const QString& group, const QString& code) override;

    int currentRow() const;
    void selectRow(int row);
    // "选 中(S)".
    void choose();

public slots:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void restoreLayout();
    void showPickerPath();
    void jumpToPathLevel(int level);
    void rowClick();
    void gridActivated();
    void openGroup();
    void quitOrBack();
    void add();
    void search();
    void placeButtons();

    ContactStore m_store;
    AppContext& m_context;
    QString m_chosenCode;
    // Set by the first search; blocks adding and path jumps from then on.
    bool m_searched = false;
    // Lets done() store the layout only once.
    bool m_closed = false;
    bool m_canAdd = false;

    QComboBox* m_searchField = nullptr;
    QLineEdit* m_searchText = nullptr;
    QLabel* m_pathLabel = nullptr;
    QLabel* m_path = nullptr;
    QList<QPushButton*> m_pathButtons;
    ContactBrowser* m_browser = nullptr;
    QTableView* m_grid = nullptr;
    ContactListModel* m_model = nullptr;
    ColumnHeaderMenu* m_columnMenu = nullptr;
    HoverButton* m_choose = nullptr;
    HoverButton* m_open = nullptr;
    HoverButton* m_add = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
