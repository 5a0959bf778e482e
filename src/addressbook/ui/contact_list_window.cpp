/*
 * Runs the contact list window: a group tree and the ContactBrowser grid share a splitter, with a
 * search row above and a button panel below. The constructor builds controls, restores the saved
 * layout (which lists the remembered group), applies rights, builds the tree and sets the buttons
 * for the current row; a change to the contacts topic rebuilds the tree. Edits go through
 * ContactEditor with this window as host, deletes and order saves through the ContactTree, and
 * moves through MoveDialog; each ends by listing a group again with a row to select. m_searched
 * turns off adding and navigating while search results are listed.
 */
#include "addressbook/ui/contact_list_window.h"

#include "addressbook/contact_codes.h"
#include "addressbook/ui/contact_browser.h"
#include "addressbook/ui/contact_editor.h"
#include "addressbook/ui/contact_list_model.h"
#include "addressbook/ui/move_dialog.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/data_changes.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/main_window.h"
#include "shell/ui/row_drag_reorder.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShortcut>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// The rights entry checked in applyRights, numbered 2 to 5.
const QString kRights = QStringLiteral("单位信息");
const QString kModule = QStringLiteral("基本");
// Numbered slots of the window's LayoutRow: 0 keeps the tree's width, 41 the chosen search field.
constexpr int kSplitterSlot = 0;
constexpr int kSearchFieldSlot = 41;
constexpr int kDefaultTreeWidth = 180;
// Tree items carry their index into m_groups under this role; selectTreeNode and treeClicked read
// it back.
constexpr int kNodeRole = Qt::UserRole + 1;

const Database& mainDb(AppContext& context)
{
    return context.data()->main();
}

LayoutStore layoutStore(AppContext& context)
{
    return LayoutStore(context.data()->config());
}

} // namespace

QString ContactListWindow::windowClassOf(ContactKind kind)
{
    return kind == ContactKind::Recipient ? QStringLiteral("Fdwxx") : QStringLiteral("Fzyxx");
}

ContactListWindow::ContactListWindow(ContactKind kind, AppContext& context, MainWindow* frame)
    : ChildWindow(windowClassOf(kind), ContactTable::of(kind).title(), context, frame),
      m_store(mainDb(context), kind), m_tree(mainDb(context), kind, context.currentUserCode()),
      m_browser(new ContactBrowser(m_store, true, this))
{
    buildControls();
    enableEnterMovesFocus();
    // Lists the remembered group first, so buildGroupTree can mark it in the tree and rowClick can
    // set the buttons for the row that was selected.
    restoreLayout();
    applyRights();
    buildGroupTree();
    rowClick();
    // A group may appear or go with the change (a first contact saved into "开单新增").
    DataChanges::follow(this, DataChanges::Topic::Contacts, m_store.database(), [this] { buildGroupTree(); });
}

ContactListWindow::~ContactListWindow() = default;

// Passed to setOpenedFrom before the move dialog opens.
QString ContactListWindow::openerCode() const
{
    return table().kind() == ContactKind::Recipient ? QStringLiteral("DWXX") : QStringLiteral("ZYXX");
}

void ContactListWindow::buildControls()
{
    m_searchField = new QComboBox(this);
    m_searchField->setObjectName(QStringLiteral("CX_CBox"));
    for (int i = 0; i < ContactTable::kSearchItemCount; ++i)
        m_searchField->addItem(table().searchItemText(i));
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("CX_Edit"));
    // Key releases in this box start a search (see eventFilter).
    m_searchText->installEventFilter(this);

    m_pathLabel = new QLabel(QStringLiteral("分类路径"), this);
    m_pathLabel->setObjectName(QStringLiteral("FLLJL"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("FLLJ"));
    m_path->setReadOnly(true);
    m_moveButton = new HoverButton(QStringLiteral("XXBQ"), QStringLiteral("信息搬迁"), this);
    m_orderButton = new HoverButton(QStringLiteral("BCPX"), QStringLiteral("保存排序"), this);

    m_treeView = new QTreeWidget(this);
    m_treeView->setObjectName(QStringLiteral("TreeView1"));
    m_treeView->setHeaderHidden(true);
    m_grid = m_browser->grid();
    m_model = m_browser->model();
    // The first callback allows only rows with a key, the second accepts every row, and the third
    // moves the row in the model and selects it at its new place, returning false when moveRecord
    // refuses.
    new RowDragReorder(
        m_grid, [this](int row) { return !m_model->key(row).isEmpty(); }, [](int) { return true; },
        [this](int from, int to) {
            if (!m_model->moveRecord(from, to))
                return false;
            selectRow(to);
            return true;
        });
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Left_Panel"));
    m_splitter->setHandleWidth(5);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_treeView);
    m_splitter->addWidget(m_grid);
    // The grid takes any extra width; the tree keeps its size.
    m_splitter->setStretchFactor(1, 1);

    m_panel = new ButtonPanel(this);
    m_add = m_panel->addButton(QStringLiteral("ZJ"), QStringLiteral("增 加(A)"));
    m_copyAdd = m_panel->addButton(QStringLiteral("FZZJ"), QStringLiteral("复制增加(F)"));
    m_change = m_panel->addButton(QStringLiteral("XG"), QStringLiteral("修 改(M)"));
    m_delete = m_panel->addButton(QStringLiteral("SC"), QStringLiteral("删除Del"));
    m_classify = m_panel->addButton(QStringLiteral("FL"), QStringLiteral("分 类"));
    m_open = m_panel->addButton(QStringLiteral("ZL"), QStringLiteral("子 类"));
    m_print = m_panel->addButton(QStringLiteral("DY"), QStringLiteral("打 印(P)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(Q)"));
    // Starts hidden: rowClick shows it instead of the classify button on group rows, and
    // placeButtons puts it in classify's place.
    m_open->hide();

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchField);
    searchRow->addWidget(m_searchText, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pathLabel);
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_moveButton);
    pathRow->addWidget(m_orderButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(searchRow);
    layout->addLayout(pathRow);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_panel);

    // Uses the same layout key as restoreLayout and storeLayout.
    m_columnMenu = new ColumnHeaderMenu(m_grid, layoutStore(context()), layoutKey());

    connect(m_treeView, &QTreeWidget::itemClicked, this, &ContactListWindow::treeClicked);
    connect(m_browser, &ContactBrowser::rowChanged, this, &ContactListWindow::rowClick);
    connect(m_browser, &ContactBrowser::activated, this, &ContactListWindow::gridActivated);
    connect(m_browser, &ContactBrowser::listed, this, &ContactListWindow::showGroupPath);
    connect(m_add, &QPushButton::clicked, this, &ContactListWindow::add);
    connect(m_copyAdd, &QPushButton::clicked, this, &ContactListWindow::copyAdd);
    connect(m_change, &QPushButton::clicked, this, &ContactListWindow::change);
    connect(m_delete, &QPushButton::clicked, this, &ContactListWindow::removeCurrent);
    connect(m_classify, &QPushButton::clicked, this, &ContactListWindow::classify);
    connect(m_open, &QPushButton::clicked, this, &ContactListWindow::openGroup);
    connect(m_quit, &QPushButton::clicked, this, &ContactListWindow::quitOrBack);
    connect(m_orderButton, &QPushButton::clicked, this, &ContactListWindow::saveOrder);
    connect(m_moveButton, &QPushButton::clicked, this, &ContactListWindow::moveTicked);

    // Shortcuts go through trigger, so a button disabled by rights or by a search ignores its key
    // too; the context keeps them to this window and its children.
    const auto shortcut = [this](const QKeySequence& keys, HoverButton* button) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [this, button] { trigger(button); });
    };
    shortcut(QKeySequence(QStringLiteral("Ctrl+P")), m_print);
    shortcut(QKeySequence(QStringLiteral("Ctrl+Q")), m_quit);
    shortcut(QKeySequence(Qt::Key_Delete), m_delete);
}

// Clicks only an enabled button, so shortcuts and grid activation obey the same rights as the
// mouse.
void ContactListWindow::trigger(HoverButton* button)
{
    if (button->isEnabled())
        button->click();
}

void ContactListWindow::restoreLayout()
{
    LayoutRow row;
    // A failed read leaves the row empty, and the defaults below apply.
    try {
        const LayoutStore store = layoutStore(context());
        store.ensureLayoutRow(layoutKey());
        row = store.read(layoutKey());
    } catch (const std::exception& e) {
        qWarning() << "contact list: layout not read:" << e.what();
    }
    // A width of 0 or less means none was stored, so the tree gets 180 scaled to the screen.
    const int treeWidth =
        row.slotInt(kSplitterSlot, 0) > 0 ? row.slotInt(kSplitterSlot) : scaleToScreen(kDefaultTreeWidth);
    m_splitter->setSizes({treeWidth, 800});
    const int item = row.slotInt(kSearchFieldSlot, 0);
    // An index outside the list falls back to 0: a stored 7 with five items selects the first.
    m_searchField->setCurrentIndex(item >= 0 && item < m_searchField->count() ? item : 0);
    m_browser->restoreColumnWidths(row);
    m_columnMenu->rebuild();
    // b1 holds the key that was current when the window was last stored; startGroup finds a group
    // to list for it, and that key is selected.
    listGroup(m_store.startGroup(row.b1()), row.b1());
}

// Reads, changes and writes the row, so slots this window does not set are kept; errors are logged
// and not thrown.
void ContactListWindow::storeLayout()
{
    try {
        const LayoutStore store = layoutStore(context());
        LayoutRow row = store.read(layoutKey());
        row.setSlot(kSplitterSlot, m_splitter->sizes().value(0));
        row.setSlot(kSearchFieldSlot, m_searchField->currentIndex());
        storeColumnWidths(m_grid, row);
        // Read back as b1 by restoreLayout.
        row.setB1(currentKey());
        store.write(row);
    } catch (const std::exception& e) {
        qWarning() << "contact list: layout not stored:" << e.what();
    }
}

void ContactListWindow::applyRights()
{
    const QString rights = context().permissions();
    m_canAdd = hasRight(rights, kModule, kRights, 2);
    m_canChange = hasRight(rights, kModule, kRights, 3);
    m_canDelete = hasRight(rights, kModule, kRights, 4);
    m_canMove = hasRight(rights, kModule, kRights, 5);
    // While search results are listed, adding, classifying, opening a group and quitting are
    // switched off.
    m_add->setEnabled(m_canAdd && !m_searched);
    m_copyAdd->setEnabled(m_canAdd && !m_searched);
    m_classify->setEnabled(m_canAdd && !m_searched);
    m_open->setEnabled(!m_searched);
    m_quit->setEnabled(!m_searched);
    m_change->setEnabled(m_canChange);
    m_delete->setEnabled(m_canDelete);
    m_moveButton->setEnabled(m_canMove);
    // Lists print through the print manager, which this desk does not have yet.
    m_print->setEnabled(false);
}

void ContactListWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    placeButtons();
}

void ContactListWindow::placeButtons()
{
    const int gridLeft = m_grid->mapTo(this, QPoint(0, 0)).x();
    // Centres the buttons in the panel: a 40 px panel with 30 px buttons gives y = 5.
    const int y = (m_panel->height() - m_add->height()) / 2;
    // The first five buttons line up from the grid's left edge, print and quit go at the other
    // end.
    m_panel->placeButtons({m_add, m_copyAdd, m_change, m_delete, m_classify}, gridLeft, {m_print, m_quit}, y,
                          scaleToScreen(8));
    // Only one of open and classify is visible at a time, so they share a place.
    m_open->move(m_classify->pos());
}

QString ContactListWindow::currentGroup() const
{
    return m_browser->currentGroup();
}

QString ContactListWindow::currentKey() const
{
    return m_browser->currentKey();
}

int ContactListWindow::currentRow() const
{
    return m_browser->currentRow();
}

void ContactListWindow::selectRow(int row)
{
    m_browser->selectRow(row);
}

QStringList ContactListWindow::tickedKeys() const
{
    return m_model->tickedKeys();
}

void ContactListWindow::loadContactList()
{
    listGroup(currentGroup(), currentKey());
}

void ContactListWindow::showSaved(const QString& group, const QString& code)
{
    listGroup(group, code);
}

void ContactListWindow::listGroup(const QString& group, const QString& select)
{
    QProgressBar* progress = frame() ? frame()->progressBar() : nullptr;
    m_browser->listGroup(group, select);
    if (progress) {
        // At least 1: a maximum of 0 would make QProgressBar show a busy indicator.
        progress->setMaximum(qMax(1, m_model->listedCount()));
        progress->setValue(0);
    }
}

void ContactListWindow::showGroupPath()
{
    // An empty current group leaves the path blank.
    m_path->setText(currentGroup().isEmpty() ? QString()
                                             : ContactStore::pathText(m_store.groupPath(currentGroup())));
}

void ContactListWindow::buildGroupTree()
{
    m_groups = m_store.groupTree();
    m_treeView->clear();
    QList<QTreeWidgetItem*> items;
    // Each node's parent must come earlier in m_groups, since items.at(node.parent) reads an item
    // already made.
    for (int n = 0; n < m_groups.size(); ++n) {
        const ContactGroupTree::Node& node = m_groups.node(n);
        QTreeWidgetItem* item =
            node.parent < 0 ? new QTreeWidgetItem(m_treeView) : new QTreeWidgetItem(items.at(node.parent));
        item->setText(0, node.name);
        item->setData(0, kNodeRole, n);
        items << item;
    }
    m_treeView->expandAll();
    // A rebuild keeps the tree marking the listed group.
    selectTreeNode(currentGroup());
}

void ContactListWindow::selectTreeNode(const QString& group)
{
    const int node = m_groups.indexOf(group);
    QTreeWidgetItemIterator it(m_treeView);
    for (; *it; ++it)
        if ((*it)->data(0, kNodeRole).toInt() == qMax(node, 0)) {
            m_treeView->setCurrentItem(*it);
            return;
        }
}

void ContactListWindow::treeClicked(QTreeWidgetItem* item)
{
    // Items with no text or an index outside m_groups are ignored.
    if (!item || item->text(0).isEmpty())
        return;
    const int node = item->data(0, kNodeRole).toInt();
    if (node < 0 || node >= m_groups.size())
        return;
    listGroup(m_groups.node(node).code);
}

void ContactListWindow::rowClick()
{
    const int row = currentRow();
    // A row with no number, such as the keyless row of an empty listing, leaves the buttons
    // unchanged.
    if (m_model->rowNumberText(row).isEmpty())
        return;
    // quitOrBack compares this text: at the top level the button closes, below it goes back a
    // level.
    m_quit->setText(m_browser->atTop() ? QStringLiteral("退 出(Q)") : QStringLiteral("返 回(Q)"));
    const bool group = m_model->isGroupRow(row);
    m_open->setVisible(group);
    m_classify->setVisible(!group);
    const ContactRecord* record = m_model->record(row);
    // With no current group, as for search results, the tree follows the selected record's own
    // group.
    selectTreeNode(currentGroup().isEmpty() && record ? record->group : currentGroup());
}

void ContactListWindow::gridActivated()
{
    // Opens a group row, otherwise changes the row; trigger keeps rights in force.
    if (!m_open->isHidden())
        trigger(m_open);
    else
        trigger(m_change);
}

void ContactListWindow::search()
{
    const QString text = m_searchText->text();
    // An empty box does not search.
    if (text.isEmpty())
        return;
    m_browser->search(m_searchField->currentIndex(), text);
    m_searched = true;
    // Reapplied so the buttons reflect the search mode.
    applyRights();
}

void ContactListWindow::openEditor(const ContactEditMode& mode)
{
    // A change needs a current key; adding does not.
    if (mode.action == ContactAction::Change && currentKey().isEmpty())
        return;
    // Brings the buttons and tree in line with the current row before the modal editor opens.
    rowClick();
    context().setOpenedFrom(mode.logCode(table()));
    ContactEditor editor(table().kind(), mode, context(), this, this);
    editor.exec();
}

void ContactListWindow::change()
{
    const ContactRecord* record = m_model->record(currentRow());
    if (!record || record->isPseudoGroup)
        return;
    openEditor({ContactAction::Change});
}

void ContactListWindow::classify()
{
    const ContactRecord* record = m_model->record(currentRow());
    if (!record || record->isPseudoGroup)
        return;
    // A code that cannot take a further level gets the depth message instead of the editor.
    if (!contact_codes::canClassify(record->code)) {
        showTip(TipKind::Asterisk, ContactTree::depthLimitMessage());
        return;
    }
    openEditor({ContactAction::Classify});
    // Classifying can add a group, so the tree is rebuilt whatever the editor did.
    buildGroupTree();
}

void ContactListWindow::openGroup()
{
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    listGroup(key);
}

void ContactListWindow::quitOrBack()
{
    if (m_quit->text() == QLatin1String("退 出(Q)")) {
        close();
        return;
    }
    const QString shown = currentGroup();
    m_grid->setFocus();
    // Lists the parent and selects the group just left, so the user lands on it.
    listGroup(m_store.parentGroup(shown), shown);
}

void ContactListWindow::removeCurrent()
{
    const QString key = currentKey();
    // The quick-save group is no stored row: say so rather than ask about a delete that cannot be.
    if (const ContactRecord* record = m_model->record(currentRow()); record && record->isPseudoGroup) {
        showTip(TipKind::Asterisk, ContactTree::quickSaveGroupMessage());
        return;
    }
    if (key.isEmpty() || !showTip(TipKind::Question, QStringLiteral("数据删除后不能恢复，请确认删除")))
        return;
    // Taken before relisting, which changes the rows.
    const int row = currentRow();
    const ContactChange result = m_tree.remove(key);
    if (result.status == ContactChange::Status::Refused) {
        showTip(TipKind::Asterisk, result.message);
        return;
    }
    QString group = currentGroup();
    QString select;
    // When the remove emptied groups, the listing moves to result.group and selects the first
    // emptied group, and the tree is rebuilt.
    if (result.done() && !result.emptiedGroups.isEmpty()) {
        group = result.group;
        select = result.emptiedGroups.first();
        buildGroupTree();
    } else {
        // Otherwise the next row's key, or the previous one when there is no next: deleting row 4
        // of 10 selects what was row 5, deleting the last row selects the one above.
        select = m_model->key(row + 1).isEmpty() ? m_model->key(row - 1) : m_model->key(row + 1);
    }
    if (frame())
        frame()->progressBar()->setValue(0);
    // Search results are refreshed by searching again rather than by listing a group.
    if (m_searched) {
        search();
        return;
    }
    listGroup(group, select);
}

void ContactListWindow::saveOrder()
{
    const QString keep = currentKey();
    // keysInOrder reads every page, so the whole listing's order is sent.
    const ContactChange result = m_tree.saveOrder(m_model->keysInOrder());
    if (!result.done()) {
        showTip(TipKind::Asterisk,
                result.message.isEmpty() ? ContactTree::saveFailedMessage() : result.message);
        return;
    }
    // The current key is selected again, since its row number now shows its position.
    m_model->renumber();
    selectRow(m_model->rowOfKey(keep));
    showTip(TipKind::Asterisk, QStringLiteral("保存排序成功"));
}

void ContactListWindow::moveTicked()
{
    // The tick column must be visible (at least 1 px wide) before a move.
    if (columnWidth(m_grid, ContactListModel::kMoveColumn) < 1) {
        showTip(TipKind::Asterisk, QStringLiteral("请您先显示[搬迁钩选]列"));
        return;
    }
    if (!m_model->anyRowTicked()) {
        showTip(TipKind::Asterisk, QStringLiteral("请您先选择[搬迁钩选]列要搬迁的信息"));
        return;
    }
    context().setOpenedFrom(openerCode());
    {
        MoveDialog dialog(
            {table().kind(), m_groups, tickedKeys(), frame() ? frame()->progressBar() : nullptr}, context(),
            this);
        connect(&dialog, &MoveDialog::moved, this, &ContactListWindow::loadContactList);
        dialog.exec();
    }
    leaveEmptiedGroup();
}

void ContactListWindow::leaveEmptiedGroup()
{
    const QString emptied = currentGroup();
    // A root group, a group with members left, or no group at all stays listed.
    if (emptied.isEmpty() || contact_codes::isRoot(emptied) || m_store.hasMembers(emptied))
        return;
    const QString parent = m_store.parentGroup(emptied);
    // Lists the parent and selects the emptied group, then rebuilds the tree.
    listGroup(parent, emptied);
    buildGroupTree();
}

bool ContactListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchText && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Every key release except Delete and auto-repeat runs a search on the current text.
        if (key->key() != Qt::Key_Delete && !key->isAutoRepeat())
            search();
    }
    // The window sees Delete before its controls: also the search box deletes the current row.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Ignoring the override leaves Delete to the window's shortcut; returning true keeps the
        // watched control from taking the key.
        event->ignore();
        return true;
    }
    return ChildWindow::eventFilter(watched, event);
}

} // namespace parvel
