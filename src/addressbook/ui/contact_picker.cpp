#include "addressbook/ui/contact_picker.h"

#include "addressbook/contact_codes.h"
#include "addressbook/ui/contact_editor.h"
#include "addressbook/ui/contact_list_model.h"
#include "admin/ui/user_rights_window.h"
#include "common/gbk.h"
#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/permission_string.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/column_header_menu.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/window_title_label.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

constexpr int kSearchFieldSlot = 41;
constexpr int kSearchItems = 17;

QVector<int> designWidths()
{
    QVector<int> widths(18, 80);
    widths[0] = 50;
    widths[1] = 90;
    widths[8] = 200;
    widths[16] = 120;
    widths[17] = 60;
    return widths;
}

// The rights window is a modal dialog: it is the picker's parent, or one of the top windows.
UserRightsWindow* findRightsWindow(QWidget* from)
{
    for (QWidget* w = from; w; w = w->parentWidget())
        if (auto* window = qobject_cast<UserRightsWindow*>(w))
            return window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Fyhqx") && w->isVisible())
            if (auto* window = qobject_cast<UserRightsWindow*>(w))
                return window;
    return nullptr;
}

} // namespace

ContactPicker::ContactPicker(ContactKind kind, AppContext& context, QWidget* parent)
    : QDialog(parent), m_store(context.data()->main(), kind), m_context(context),
      m_opener(context.openedFrom()), m_currentGroup(contact_codes::kRootGroup)
{
    setObjectName(kind == ContactKind::Recipient ? QStringLiteral("FdwxxSL") : QStringLiteral("FzyxxSL"));
    setWindowTitle(m_store.table().pickerTitle());
    buildControls();
    restoreLayout();
    const QString rights = kind == ContactKind::Recipient ? QStringLiteral("单位信息") : QStringLiteral("职员信息");
    m_canAdd = hasRight(context.permissions(), QStringLiteral("基本"), rights, 2);
    m_add->setEnabled(m_canAdd);
}

ContactPicker::~ContactPicker() = default;

QString ContactPicker::layoutKey() const
{
    return m_store.table().kind() == ContactKind::Recipient ? QStringLiteral("单位选择")
                                                             : QStringLiteral("职员选择");
}

void ContactPicker::buildControls()
{
    auto* title = new WindowTitleLabel(m_store.table().pickerTitle(), this);
    m_searchField = new QComboBox(this);
    m_searchField->setObjectName(QStringLiteral("CX_CBox"));
    for (int i = 0; i < kSearchItems; ++i)
        m_searchField->addItem(m_store.table().searchItemText(i));
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("CX_Edit"));
    m_searchText->installEventFilter(this);

    auto* pathBar = new QWidget(this);
    pathBar->setFixedHeight(24);
    m_pathLabel = new QLabel(QStringLiteral("分类路径"), pathBar);
    m_pathLabel->setObjectName(QStringLiteral("FLLJL"));
    m_pathLabel->move(4, 4);
    m_path = new QLabel(pathBar);
    m_path->setObjectName(QStringLiteral("FLLJ"));
    m_path->move(m_pathLabel->sizeHint().width() + 12, 4);
    m_path->resize(2000, 18);
    for (int i = 1; i <= kPathButtons; ++i) {
        auto* button = new QPushButton(m_path);
        button->setObjectName(QStringLiteral("SButton%1").arg(i));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;}"
                                             "QPushButton:hover{border-bottom:1px solid #0000ff;}"));
        button->resize(0, 18);
        connect(button, &QPushButton::clicked, this, [this, i] { jumpToPathLevel(i); });
        m_pathButtons << button;
    }

    m_model = new ContactListModel(m_store.table(), false, this);
    m_model->setRightAlignTail(m_store.table().kind() == ContactKind::Recipient);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("StringGrid1"));
    m_grid->setModel(m_model);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->installEventFilter(this);

    auto* panel = new ButtonPanel(this);
    m_choose = panel->addButton(QStringLiteral("XZ"), QStringLiteral("选 中(S)"));
    m_open = panel->addButton(QStringLiteral("ZL"), QStringLiteral("子 类"));
    m_add = panel->addButton(QStringLiteral("ZJ"), QStringLiteral("增 加(A)"));
    m_quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(Q)"));
    for (HoverButton* button : {m_choose, m_open, m_add, m_quit})
        button->setAutoDefault(false);
    m_open->hide();

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(m_searchField);
    searchRow->addWidget(m_searchText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(title);
    layout->addLayout(searchRow);
    layout->addWidget(pathBar);
    layout->addWidget(m_grid, 1);
    layout->addWidget(panel);

    m_columnMenu = new ColumnHeaderMenu(m_grid, LayoutStore(m_context.data()->config()), layoutKey());
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ContactPicker::rowClick);
    connect(m_grid, &QTableView::doubleClicked, this, &ContactPicker::gridActivated);
    connect(m_choose, &QPushButton::clicked, this, &ContactPicker::choose);
    connect(m_open, &QPushButton::clicked, this, &ContactPicker::openGroup);
    connect(m_add, &QPushButton::clicked, this, &ContactPicker::add);
    connect(m_quit, &QPushButton::clicked, this, &ContactPicker::quitOrBack);
    auto* quitKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this);
    connect(quitKey, &QShortcut::activated, this, [this] {
        if (m_quit->isEnabled())
            quitOrBack();
    });
    auto* chooseKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), this);
    connect(chooseKey, &QShortcut::activated, this, [this] {
        if (!m_choose->isHidden())
            choose();
    });
}

void ContactPicker::restoreLayout()
{
    LayoutRow row;
    try {
        const LayoutStore store(m_context.data()->config());
        store.ensureLayoutRow(layoutKey());
        row = store.read(layoutKey());
    } catch (const std::exception& e) {
        qWarning() << "contact picker: layout not read:" << e.what();
    }
    int width = row.width() > 0 ? row.width() : scaleToScreen(760);
    int height = row.height() > 0 ? row.height() : scaleToScreen(480);
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr) {
        width = clampToMainWidth(width, main->width());
        height = clampToMainHeight(height, main->height());
    }
    resize(width, height);
    restoreColumnWidths(m_grid, row, designWidths());
    m_columnMenu->rebuild();
    const int item = row.slotInt(kSearchFieldSlot, 0);
    m_searchField->setCurrentIndex(item >= 0 && item < m_searchField->count() ? item : 0);
    m_currentGroup = m_store.startGroup(row.b1());
    listGroup(m_currentGroup, row.b1());
}

void ContactPicker::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    placeButtons();
}

void ContactPicker::placeButtons()
{
    QWidget* panel = m_choose->parentWidget();
    const int y = (panel->height() - m_choose->height()) / 2;
    m_choose->move(m_grid->x(), y);
    m_open->move(m_choose->pos());
    m_add->move(m_choose->x() + m_choose->width() + 1, y);
    m_quit->move(panel->width() - scaleToScreen(91), y);
}

QString ContactPicker::currentKey() const
{
    return m_model->key(currentRow());
}

int ContactPicker::currentRow() const
{
    const QModelIndex index = m_grid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ContactPicker::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
    rowClick();
}

void ContactPicker::showSaved(const QString& group, const QString& code)
{
    m_currentGroup = group;
    listGroup(group, code);
}

void ContactPicker::listGroup(const QString& group, const QString& select)
{
    const ContactStore& store = m_store;
    m_model->load([&store, group](const ContactCursor& after) { return store.membersPage(group, after); });
    showPickerPath();
    const int row = m_model->rowOfKey(select);
    if (row >= 0)
        m_grid->setFocus();
    m_grid->setCurrentIndex(m_model->index(qMax(row, 0), qMax(0, m_grid->currentIndex().column())));
    rowClick();
}

void ContactPicker::showPickerPath()
{
    const QList<GroupPathSegment> path =
        m_currentGroup.isEmpty() ? QList<GroupPathSegment>{} : m_store.groupPath(m_currentGroup);
    m_path->setText(ContactStore::pathText(path));
    const QFontMetrics metrics(m_path->font());
    int x = 0;
    for (int i = 0; i < kPathButtons; ++i) {
        QPushButton* button = m_pathButtons.at(i);
        if (i >= path.size()) {
            button->setProperty("code", QString());
            button->resize(0, button->height());
            continue;
        }
        const QString name = path.at(i).name;
        const int width = metrics.horizontalAdvance(name);
        button->setProperty("code", path.at(i).code);
        button->setToolTip(name);
        button->setGeometry(x, 0, width, m_path->height());
        x += width + metrics.horizontalAdvance(QLatin1Char('\\'));
    }
}

void ContactPicker::jumpToPathLevel(int level)
{
    const QString code = m_pathButtons.value(level - 1)->property("code").toString();
    if (code.isEmpty() || m_searched)
        return;
    m_currentGroup = code;
    listGroup(code);
}

void ContactPicker::rowClick()
{
    const int row = currentRow();
    m_model->setCurrentRow(row);
    if (m_model->rowNumberText(row).isEmpty())
        return;
    m_quit->setText(m_currentGroup == contact_codes::kRootGroup || m_currentGroup.isEmpty()
                        ? QStringLiteral("退 出(Q)")
                        : QStringLiteral("返 回(Q)"));
    const bool group = m_model->isGroupRow(row);
    m_open->setVisible(group);
    m_choose->setVisible(!group);
}

void ContactPicker::gridActivated()
{
    if (!m_open->isHidden()) {
        if (m_open->isEnabled())
            openGroup();
    } else {
        choose();
    }
}

void ContactPicker::openGroup()
{
    const QString key = currentKey();
    if (key.isEmpty())
        return;
    m_currentGroup = key;
    listGroup(key);
}

void ContactPicker::quitOrBack()
{
    if (m_quit->text() == QLatin1String("退 出(Q)")) {
        reject();
        return;
    }
    const QString shown = m_currentGroup;
    m_currentGroup = m_store.parentGroup(shown);
    listGroup(m_currentGroup, shown);
}

void ContactPicker::add()
{
    if (!m_canAdd || m_searched)
        return;
    const QString kept = m_context.openedFrom();
    rowClick();
    m_context.setOpenedFrom(m_store.table().prefix() + QStringLiteral("SL_XZ"));
    {
        ContactEditor editor(m_store.table().kind(), m_context, this, this);
        editor.exec();
    }
    m_context.setOpenedFrom(kept);
}

void ContactPicker::search()
{
    const QString text = m_searchText->text();
    if (text.isEmpty())
        return;
    const int item = m_searchField->currentIndex();
    const ContactStore& store = m_store;
    m_model->load([&store, item, text](const ContactCursor& after) { return store.search(item, text, after); });
    m_currentGroup.clear();
    showPickerPath();
    m_grid->setCurrentIndex(m_model->index(0, qMax(0, m_grid->currentIndex().column())));
    rowClick();
    m_searched = true;
    m_add->setEnabled(false);
    m_open->setEnabled(false);
    m_quit->setEnabled(false);
}

void ContactPicker::choose()
{
    handOver(currentKey());
    accept();
}

void ContactPicker::handOver(const QString& code)
{
    // The waybill entry window and the log viewer take their choice once they exist.
    if (m_opener == QLatin1String("YHQX") && m_store.table().kind() == ContactKind::Sender) {
        if (UserRightsWindow* rights = findRightsWindow(parentWidget()))
            rights->addLoginUser(QStringLiteral("ZY"), code);
    }
}

bool ContactPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchText && event->type() == QEvent::KeyRelease &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat())
        search();
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            gridActivated();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ContactPicker::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        try {
            const LayoutStore store(m_context.data()->config());
            LayoutRow row = store.read(layoutKey());
            row.setSize(width(), height());
            row.setSlot(kSearchFieldSlot, m_searchField->currentIndex());
            row.setB1(currentKey());
            storeColumnWidths(m_grid, row);
            store.write(row);
        } catch (const std::exception& e) {
            qWarning() << "contact picker: layout not stored:" << e.what();
        }
    }
    QDialog::done(result);
}

} // namespace parvel
