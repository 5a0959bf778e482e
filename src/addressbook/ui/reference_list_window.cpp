/*
 * Shows the reference lists named by ReferenceListStore in a tree on the left and the chosen
 * list's items in a numbered grid on the right, splitter between. chooseList sets m_list and
 * refills the grid through reload and loadItems, and every later read, search, edit, delete and
 * order save uses that list name. Rows can be dragged into a new order in the grid only, and
 * nothing is stored until 保存排序 runs saveOrder. Typing in the search box replaces the grid with
 * matches and disables the buttons until a list is chosen again. The splitter width and the
 * current item are kept in the layout store and restored at the next opening.
 */
#include "addressbook/ui/reference_list_window.h"

#include "addressbook/reference_list_store.h"
#include "addressbook/ui/reference_item_dialog.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/row_band_delegate.h"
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
#include <QShortcut>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// Slot of the layout row that holds the tree panel's width.
constexpr int kSplitterSlot = 0;
// Module name handed to hasRight with this window's layout key.
const QString kModule = QStringLiteral("基本");

} // namespace

ReferenceListWindow::ReferenceListWindow(AppContext& context, MainWindow* frame)
    : ChildWindow(QStringLiteral("Fqtxx"), ReferenceListStore::billName(), context, frame),
      m_store(std::make_unique<ReferenceListStore>(context.data()->main(), context.currentUserCode()))
{
    buildControls();
    enableEnterMovesFocus();
    // A failed read leaves a default row, so the splitter width and the remembered item fall back
    // below.
    LayoutRow row;
    try {
        const LayoutStore layouts(context.data()->config());
        layouts.ensureLayoutRow(layoutKey());
        row = layouts.read(layoutKey());
    } catch (const std::exception& e) {
        qWarning() << "other data: layout not read:" << e.what();
    }
    // A stored width of zero or less gives the scaled 150; the grid gets the rest through its
    // stretch factor.
    m_splitter->setSizes(
        {row.slotInt(kSplitterSlot) > 0 ? row.slotInt(kSplitterSlot) : scaleToScreen(150), 600});
    m_tree->setFocus();
    // The first list name is needed here. chooseList already reloads with no selection; the second
    // reload makes the item remembered in b1 current again.
    chooseList(ReferenceListStore::listNames().constFirst());
    reload(row.b1());
}

ReferenceListWindow::~ReferenceListWindow() = default;

const ReferenceListStore& ReferenceListWindow::store() const
{
    return *m_store;
}

void ReferenceListWindow::buildControls()
{
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    // chooseList finds a list's node by comparing with this text.
    for (const QString& name : ReferenceListStore::listNames())
        new QTreeWidgetItem(m_tree, {name});
    m_model = new QStandardItemModel(0, 2, this);
    m_model->setHorizontalHeaderLabels({QStringLiteral("行号"), QStringLiteral("资料名称")});
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setModel(m_model);
    setUpListGrid(m_grid);
    m_grid->setColumnWidth(0, 50);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // A row counts as listed only when its name cell is filled; the blank row loadItems adds for
    // an empty list fails the test.
    const auto listed = [this](int row) { return !m_model->index(row, 1).data().toString().isEmpty(); };
    // A drop moves the whole row in the model, number cell included, so numbers stay out of order
    // until saveOrder renumbers them.
    new RowDragReorder(m_grid, listed, listed, [this](int from, int to) {
        m_model->insertRow(to, m_model->takeRow(from));
        selectRow(to);
        return true;
    });
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Left_Panel"));
    m_splitter->setHandleWidth(5);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(m_tree);
    m_splitter->addWidget(m_grid);
    m_splitter->setStretchFactor(1, 1);

    m_searchField = new QComboBox(this);
    m_searchField->setObjectName(QStringLiteral("CX_CBox"));
    m_searchField->setMinimumWidth(scaleToScreen(140));
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("CX_Edit"));
    m_searchText->installEventFilter(this);
    auto* pathLabel = new QLabel(QStringLiteral("分类路径"), this);
    pathLabel->setObjectName(QStringLiteral("FLLJL"));
    m_pathList = new QLabel(this);
    m_pathList->setObjectName(QStringLiteral("FLLJ"));
    m_pathItem = new QLabel(this);
    m_pathItem->setObjectName(QStringLiteral("FLLJ2"));
    m_order = new HoverButton(QStringLiteral("BCPX"), QStringLiteral("保存排序"), this);

    auto* panel = new ButtonPanel(this);
    m_add = panel->addButton(QStringLiteral("ZJ"), QStringLiteral("增 加(A)"));
    m_change = panel->addButton(QStringLiteral("XG"), QStringLiteral("修 改(M)"));
    m_delete = panel->addButton(QStringLiteral("SC"), QStringLiteral("删除Del"));
    m_quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(Q)"));

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchField);
    searchRow->addWidget(m_searchText, 1);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(m_pathList);
    pathRow->addWidget(m_pathItem, 1);
    pathRow->addWidget(m_order);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(searchRow);
    layout->addLayout(pathRow);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(panel);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item)
            chooseList(item->text(0));
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ReferenceListWindow::rowClick);
    connect(m_grid, &QTableView::doubleClicked, this, [this] {
        if (m_change->isEnabled())
            openDialog(EditMode::Change);
    });
    connect(m_add, &QPushButton::clicked, this, [this] { openDialog(EditMode::Add); });
    connect(m_change, &QPushButton::clicked, this, [this] { openDialog(EditMode::Change); });
    connect(m_delete, &QPushButton::clicked, this, &ReferenceListWindow::removeCurrent);
    connect(m_quit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_order, &QPushButton::clicked, this, &ReferenceListWindow::saveOrder);
    // Keys act only while focus is inside this window and click only enabled buttons, so rights
    // disabled by applyRights hold for keys as well.
    const auto shortcut = [this](const QKeySequence& keys, HoverButton* button) {
        auto* key = new QShortcut(keys, this);
        key->setContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QShortcut::activated, this, [button] {
            if (button->isEnabled())
                button->click();
        });
    };
    shortcut(QKeySequence(QStringLiteral("Ctrl+A")), m_add);
    shortcut(QKeySequence(QStringLiteral("Ctrl+M")), m_change);
    shortcut(QKeySequence(Qt::Key_Delete), m_delete);
    shortcut(QKeySequence(QStringLiteral("Ctrl+Q")), m_quit);
}

void ReferenceListWindow::resizeEvent(QResizeEvent* event)
{
    ChildWindow::resizeEvent(event);
    // The cast holds because addButton made the quit button a child of the panel. The left buttons
    // start at the grid's x position.
    auto* panel = static_cast<ButtonPanel*>(m_quit->parentWidget());
    panel->placeButtons({m_add, m_change, m_delete}, m_grid->mapTo(this, QPoint(0, 0)).x(), {m_quit}, 9,
                        scaleToScreen(8));
}

void ReferenceListWindow::applyRights()
{
    // Right numbers 2, 3 and 4 of this module and key control add, change and delete. Quit is
    // always enabled again, which undoes search() disabling it.
    const QString rights = context().permissions();
    m_add->setEnabled(hasRight(rights, kModule, layoutKey(), 2));
    m_change->setEnabled(hasRight(rights, kModule, layoutKey(), 3));
    m_delete->setEnabled(hasRight(rights, kModule, layoutKey(), 4));
    m_quit->setEnabled(true);
}

// Clears the searched state and reapplies rights, the only shown path that gives back the buttons
// a search disabled.
void ReferenceListWindow::chooseList(const QString& name)
{
    m_list = name;
    m_searched = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->text(0) == name)
            m_tree->setCurrentItem(m_tree->topLevelItem(i));
    m_searchField->clear();
    m_searchField->addItem(QStringLiteral("按【") + name + QStringLiteral("】查询"));
    m_searchField->setCurrentIndex(0);
    m_pathList->setText(name + QLatin1Char('\\'));
    m_model->setHorizontalHeaderItem(1, new QStandardItem(name + QStringLiteral("列表")));
    reload();
    applyRights();
}

void ReferenceListWindow::reload(const QString& select)
{
    QStringList items;
    try {
        items = store().items(m_list);
    } catch (const std::exception& e) {
        qWarning() << "other data: list not read:" << e.what();
    }
    loadItems(items, select);
}

void ReferenceListWindow::loadItems(const QStringList& items, const QString& select)
{
    m_model->setRowCount(0);
    int current = 0;
    // At least one row is made, so an empty list shows one blank, unnumbered row. Items {A, B}
    // with select "B" give rows "1 A" and "2 B" with row 1 current; an empty select or no match
    // keeps row 0, and with duplicate names the last match wins.
    for (int i = 0; i < qMax(1, int(items.size())); ++i) {
        auto* number = new QStandardItem(i < items.size() ? QString::number(i + 1) : QString());
        number->setTextAlignment(Qt::AlignCenter);
        auto* text = new QStandardItem(items.value(i));
        m_model->appendRow({number, text});
        if (!select.isEmpty() && items.value(i) == select)
            current = i;
    }
    selectRow(current);
}

QString ReferenceListWindow::currentItem() const
{
    const int row = currentRow();
    return row >= 0 ? m_model->index(row, 1).data().toString() : QString();
}

int ReferenceListWindow::currentRow() const
{
    // -1 when the grid has no current index.
    return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
}

void ReferenceListWindow::selectRow(int row)
{
    // An out-of-range row leaves the current row as is, but the path label is still refreshed.
    if (row >= 0 && row < m_model->rowCount())
        m_grid->setCurrentIndex(m_model->index(row, 1));
    rowClick();
}

void ReferenceListWindow::rowClick()
{
    m_pathItem->setText(currentItem());
}

void ReferenceListWindow::search()
{
    // Empty text leaves the grid as it is.
    const QString text = m_searchText->text();
    if (text.isEmpty())
        return;
    QStringList items;
    try {
        for (const ReferenceItem& item : store().search(m_list, text))
            items << item.text;
    } catch (const std::exception& e) {
        qWarning() << "other data: search failed:" << e.what();
    }
    // Matches are listed with no item to select, so row 0 becomes current.
    loadItems(items, {});
    m_searched = true;
    for (HoverButton* button : {m_add, m_change, m_delete, m_quit})
        button->setEnabled(false);
}

void ReferenceListWindow::openDialog(EditMode mode)
{
    // Change needs a current item with a name; the blank row of an empty list does not qualify.
    if (mode == EditMode::Change && currentItem().isEmpty())
        return;
    rowClick();
    // Tells the shared context whether the dialog is opened to change or to add.
    context().setOpenedFrom(mode == EditMode::Change ? ReferenceListStore::changeMode()
                                                     : ReferenceListStore::addMode());
    ReferenceItemDialog dialog(mode, m_list, currentItem(), context(), this);
    // Each save reloads this list and makes the saved item, or the old one after a failure,
    // current.
    connect(&dialog, &ReferenceItemDialog::saved, this, [this](const QString& item) { reload(item); });
    dialog.exec();
}

void ReferenceListWindow::removeCurrent()
{
    const QString item = currentItem();
    // Nothing happens unless the user answers the question with yes.
    if (item.isEmpty() || !showTip(TipKind::Question, QStringLiteral("数据删除后不能恢复，请确认删除")))
        return;
    const int row = currentRow();
    store().deleteItem(m_list, item);
    reload();
    // Keeps the same row position where it still exists: deleting row 2 of three leaves two rows
    // and selects row 1; deleting the only item leaves the blank row 0.
    selectRow(qMin(row, m_model->rowCount() - 1));
}

void ReferenceListWindow::saveOrder()
{
    QStringList items;
    // Blank rows are left out, so the blank row of an empty list sends an empty order.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QString text = m_model->index(r, 1).data().toString();
        if (!text.isEmpty())
            items << text;
    }
    const ListChange result = store().saveOrder(m_list, items);
    if (!result.done()) {
        showTip(TipKind::Asterisk,
                result.message.isEmpty() ? ReferenceListStore::saveFailedMessage() : result.message);
        return;
    }
    // Renumbers from 1 after a successful save: rows showing 3, 1, 2 after a drag read 1, 2, 3.
    for (int r = 0; r < items.size(); ++r)
        m_model->item(r, 0)->setText(QString::number(r + 1));
    showTip(TipKind::Asterisk, QStringLiteral("保存排序成功"));
}

bool ReferenceListWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Each key release in the search box that is neither Delete nor an auto-repeat runs a new
    // search, so results follow the typing.
    if (watched == m_searchText && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Delete && !key->isAutoRepeat())
            search();
    }
    return ChildWindow::eventFilter(watched, event);
}

// Reads the row first so only the splitter slot and b1 change; b1 holds the current item, which
// the constructor makes current again.
void ReferenceListWindow::storeLayout()
{
    try {
        const LayoutStore layouts(context().data()->config());
        LayoutRow row = layouts.read(layoutKey());
        row.setSlot(kSplitterSlot, m_splitter->sizes().value(0));
        row.setB1(currentItem());
        layouts.write(row);
    } catch (const std::exception& e) {
        qWarning() << "other data: layout not stored:" << e.what();
    }
}

} // namespace parvel
