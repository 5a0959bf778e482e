#pragma once

#include "addressbook/contact_store.h"
#include "shell/ui/deferred_length.h"

#include <QObject>
#include <QString>

class QTableView;

namespace parvel {

class ContactListModel;
class LayoutRow;

// The address-book grid the contact list window and the pickers share: the grid "StringGrid1"
// over the paged contact model (row number and name kept in view), the group it shows, and the
// moves through the tree: list a group, open the current row's group, back one level, search.
// The windows place the grid, draw their own path bar and buttons from its signals.
class ContactBrowser : public QObject
{
    Q_OBJECT

public:
    ContactBrowser(const ContactStore& store, bool withMoveTicks, QWidget* parent);

    QTableView* grid() const { return m_grid; }
    ContactListModel* model() const { return m_model; }

    // The group shown; empty while search results are shown.
    QString currentGroup() const { return m_currentGroup; }
    bool atTop() const;
    QString currentKey() const;
    int currentRow() const;
    void selectRow(int row);

    // Lists the members of `group`; the row `select` is current (and the grid takes the focus)
    // when it is listed, else the first row.
    void listGroup(const QString& group, const QString& select = {});
    // Opens the current row as a group.
    void openCurrentGroup();
    // One level up; the group we came from is the current row.
    void goBack();
    // Contacts of every group whose search item `item` contains `text`; the first is current.
    // A common text is listed from a provisional count; the whole count follows when typing
    // pauses (kWholeCountDelayMs) or the grid is used, whichever comes first.
    void search(int item, const QString& text);
    static constexpr int kWholeCountDelayMs = DeferredLength::kDelayMs;
    // Counts a provisional search listing through now.
    void completeListing();
    // Lists the shown group or search again, as stored now, keeping the current row (by its
    // key) where it is still listed. Runs by itself when contacts change.
    void refresh();

    void restoreColumnWidths(const LayoutRow& row);

signals:
    // The current row changed or the grid was listed again.
    void rowChanged();
    // Enter or a double click on a row.
    void activated();
    // A group or search result was listed (path bars follow).
    void listed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFirstOr(int row);
    void loadGroup(const QString& group);
    void loadSearch(int item, const QString& text);

    const ContactStore& m_store;
    QString m_currentGroup;
    // The search shown while m_currentGroup is empty.
    int m_searchItem = 0;
    QString m_searchText;
    QTableView* m_grid = nullptr;
    ContactListModel* m_model = nullptr;
    DeferredLength* m_wholeLength = nullptr;
};

} // namespace parvel
