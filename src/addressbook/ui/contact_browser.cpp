/*
 * Wraps one table view and its paged ContactListModel, switching the model's source between a
 * group's members and a search's results. loadGroup and loadSearch only reload the model and emit
 * listed. The public moves then pick the current row through showFirstOr, which also syncs the
 * model's current row and emits rowChanged. An empty m_currentGroup marks search mode, and refresh
 * uses it to choose what to reload. The DeferredLength counts a provisional search in full later,
 * and any key press in the grid forces that count first.
 */
#include "addressbook/ui/contact_browser.h"

#include "addressbook/contact_codes.h"
#include "addressbook/ui/contact_list_model.h"
#include "shell/data_changes.h"
#include "shell/ui/frozen_columns.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/row_band_delegate.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace parvel {

ContactBrowser::ContactBrowser(const ContactStore& store, bool withMoveTicks, QWidget* parent)
    : QObject(parent), m_store(store), m_currentGroup(contact_codes::kRootGroup)
{
    m_model = new ContactListModel(store.table(), withMoveTicks, this);
    // The recipient picker right-aligns its last columns.
    m_model->setRightAlignTail(!withMoveTicks && store.table().kind() == ContactKind::Recipient);
    m_grid = new QTableView(parent);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setModel(m_model);
    setUpListGrid(m_grid);
    m_grid->installEventFilter(this);
    // Completes a provisional listing's row count on demand or after a delay; loadGroup and
    // loadSearch cancel or retarget it.
    m_wholeLength = new DeferredLength(m_model, m_grid);
    new FrozenColumns(m_grid, ContactListModel::kFrozenColumns);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        m_model->setCurrentRow(currentRow());
        emit rowChanged();
    });
    connect(m_grid, &QTableView::doubleClicked, this, &ContactBrowser::activated);
    // Any change to contacts in the store's database relists the grid through refresh.
    DataChanges::follow(this, DataChanges::Topic::Contacts, store.database(), [this] { refresh(); });
}

bool ContactBrowser::atTop() const
{
    // Search mode (empty group) also counts as the top, next to the root group.
    return m_currentGroup.isEmpty() || m_currentGroup == contact_codes::kRootGroup;
}

QString ContactBrowser::currentKey() const
{
    return m_model->key(currentRow());
}

int ContactBrowser::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ContactBrowser::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // The current column is kept; with no current index it is −1, so column 0 is used.
    m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
    m_model->setCurrentRow(row);
    emit rowChanged();
}

void ContactBrowser::showFirstOr(int row)
{
    // A negative row becomes row 0. On an empty model that index is invalid, so currentRow()
    // reports −1.
    m_grid->setCurrentIndex(m_model->index(qMax(row, 0), qMax(0, m_grid->currentIndex().column())));
    m_model->setCurrentRow(currentRow());
    emit rowChanged();
}

void ContactBrowser::loadGroup(const QString& group)
{
    // A count still pending for an earlier search is dropped, so it cannot apply to this group's
    // listing.
    m_wholeLength->cancel();
    m_currentGroup = group;
    const ContactStore& store = m_store;
    m_model->load([&store, group](const PageSeek& seek) { return store.membersAt(group, seek); },
                  store.memberCount(group));
    emit listed();
}

void ContactBrowser::listGroup(const QString& group, const QString& select)
{
    loadGroup(group);
    // The row is −1 when `select` is empty or not listed; showFirstOr then shows row 0 and the
    // focus stays where it was.
    const int row = m_model->rowOfKey(select);
    if (row >= 0)
        m_grid->setFocus();
    showFirstOr(row);
}

void ContactBrowser::openCurrentGroup()
{
    const QString key = currentKey();
    if (!key.isEmpty())
        listGroup(key);
}

void ContactBrowser::goBack()
{
    const QString shown = m_currentGroup;
    // The parent group is listed with the group just left as its current row.
    listGroup(m_store.parentGroup(shown), shown);
}

void ContactBrowser::search(int item, const QString& text)
{
    loadSearch(item, text);
    showFirstOr(0);
}

void ContactBrowser::loadSearch(int item, const QString& text)
{
    m_searchItem = item;
    m_searchText = text;
    const ContactStore& store = m_store;
    const ContactStore::Search started = store.startSearch(item, text);
    // `counted` may be provisional while `complete` is false; the model then fetches pages through
    // searchAt as rows are needed.
    m_model->load([&store, started](const PageSeek& seek) { return store.searchAt(started, seek); },
                  started.counted, started.complete);
    if (started.complete)
        m_wholeLength->cancel();
    else
        m_wholeLength->follow([&store, started] { return store.searchCount(started); });
    // Cleared only after loading, which marks search mode for atTop, currentGroup and refresh.
    m_currentGroup.clear();
    emit listed();
}

void ContactBrowser::refresh()
{
    const QString key = currentKey();
    const int row = currentRow();
    if (m_currentGroup.isEmpty())
        loadSearch(m_searchItem, m_searchText);
    else
        loadGroup(m_currentGroup);
    // The old key's row is preferred; otherwise the old row is clamped to the last row. Row 7 with
    // five rows left becomes 4, and an empty list gives −1, which showFirstOr turns into 0.
    const int keyRow = m_model->rowOfKey(key);
    showFirstOr(keyRow >= 0 ? keyRow : qMin(row, m_model->rowCount() - 1));
}

void ContactBrowser::completeListing()
{
    m_wholeLength->complete();
}

void ContactBrowser::restoreColumnWidths(const LayoutRow& row)
{
    // The design-width set is chosen by whether the model has more than 18 columns.
    parvel::restoreColumnWidths(
        m_grid, row, ContactListModel::designWidths(m_grid->fontMetrics(), m_model->columnCount() > 18));
}

bool ContactBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        // Moving in the grid (Ctrl+End above all) needs the listing's real length.
        completeListing();
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit activated();
            // Enter is consumed as activation; every other key returns false and reaches the grid.
            return true;
        }
    }
    return false;
}

} // namespace parvel
