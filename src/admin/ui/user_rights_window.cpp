/*
 * Runs the 用户权限 dialog: a user grid on the left and one tab per rights-catalogue block, with a
 * single rights grid that moves into the current tab. Both models read the same UserRightsEditor.
 * The buttons and shortcuts call the editor to add, delete or re-password a user, then show its
 * message and refill the list. The first show restores the stored size and column widths and loads
 * the editor. done stores the layout and writes the pending rights once.
 */
#include "admin/ui/user_rights_window.h"

#include "addressbook/ui/contact_picker.h"
#include "admin/ui/login_user_model.h"
#include "admin/ui/rights_grid_model.h"
#include "common/screen_metrics.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/rights_catalogue.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/dialog_inputs.h"
#include "shell/ui/grid_columns.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/row_band_delegate.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"

#include <QHeaderView>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

const QString kLayoutKey = QStringLiteral("用户权限");
constexpr int kFirstRightColumn = RightsGridModel::kFirstRightColumn;
constexpr int kRightColumns = RightsGridModel::kRightColumns;
constexpr int kNameColumnSlot = 41;
const QVector<int> kUserDesignWidths{34, 110, 70, 50};
constexpr int kRightsNameDesignWidth = 110;

// The view becomes the model's QObject parent, so the model is deleted with the view.
QTableView* grid(QWidget* parent, const QString& name, QAbstractItemModel* model)
{
    auto* result = new QTableView(parent);
    result->setObjectName(name);
    model->setParent(result);
    result->setModel(model);
    setUpListGrid(result);
    result->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return result;
}

// Limits a stored size to the main window through clampToMainWidth and clampToMainHeight; without
// a frame both values pass through.
int clampedToFrame(const QWidget* frame, int width, int height, int* clampedHeight)
{
    *clampedHeight = frame ? clampToMainHeight(height, frame->height()) : height;
    return frame ? clampToMainWidth(width, frame->width()) : width;
}

} // namespace

UserRightsWindow::UserRightsWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_editor(context), m_frame(parent ? parent->window() : nullptr)
{
    setObjectName(QStringLiteral("Fyhqx"));
    setWindowTitle(QStringLiteral("用户权限"));
    m_title = new WindowTitleLabel(QStringLiteral("用户权限"), this);
    buildGrids();

    m_panel = new ButtonPanel(this);
    m_add = m_panel->addButton(QStringLiteral("ZJ"), QStringLiteral("增 加(Z)"));
    m_delete = m_panel->addButton(QStringLiteral("SC"), QStringLiteral("删除Del"));
    m_password = m_panel->addButton(QStringLiteral("XGMM"), QStringLiteral("修改密码(M)"));
    m_quit = m_panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"));
    for (HoverButton* button : {m_add, m_delete, m_password, m_quit})
        button->setAutoDefault(false);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The context records YHQX as the opener before the picker is built; only an accepted pick
        // adds a user, as kind ZY.
        m_context.setOpenedFrom(QStringLiteral("YHQX"));
        ContactPicker picker(ContactKind::Sender, m_context, this);
        if (picker.exec() == QDialog::Accepted)
            addLoginUser(QStringLiteral("ZY"), picker.chosenCode());
    });
    connect(m_delete, &QPushButton::clicked, this, &UserRightsWindow::deleteUser);
    connect(m_password, &QPushButton::clicked, this, &UserRightsWindow::changePassword);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::close);
    onShortcut(this, Qt::Key_Delete, &UserRightsWindow::deleteUser);
    onShortcut(this, QStringLiteral("Ctrl+M"), &UserRightsWindow::changePassword);
    onShortcut(this, QStringLiteral("Ctrl+Q"), &QDialog::close);

    resize(kDesignWidth, kDesignHeight);
}

UserRightsWindow::~UserRightsWindow() = default;

void UserRightsWindow::buildGrids()
{
    m_userModel = new LoginUserModel(m_editor, this);
    m_users = grid(this, QStringLiteral("XM_Grid"), m_userModel);
    for (int i = 0; i < kUserDesignWidths.size(); ++i)
        m_users->setColumnWidth(i, kUserDesignWidths.at(i));
    connect(m_users->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &UserRightsWindow::refreshRights);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("RightsTabs"));
    for (int i = 0; i < rightsCatalogue().size(); ++i) {
        auto* page = new QWidget(m_tabs);
        page->setObjectName(QStringLiteral("Tab%1").arg(i + 1));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        m_tabs->addTab(page, rightsCatalogue().at(i).caption);
    }
    m_rightsModel = new RightsGridModel(m_editor, this);
    // The rights grid starts on the first tab's page; showBlock moves it into other pages.
    m_rights = grid(m_tabs->widget(0), QStringLiteral("StringGrid1"), m_rightsModel);
    m_rights->setColumnWidth(0, 34);
    m_rights->setColumnWidth(1, kRightsNameDesignWidth);
    for (int i = 0; i < kRightColumns; ++i)
        m_rights->setColumnWidth(kFirstRightColumn + i, 40);
    connect(m_tabs, &QTabWidget::currentChanged, this, &UserRightsWindow::showBlock);
    // The right columns' headers name the rights of the current row.
    connect(m_rights->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { m_rightsModel->setCaptionRow(current.row()); });
}

void UserRightsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Layout and data load only on the first show; a failure is logged and the window still fills
    // from what the editor holds.
    if (m_shown)
        return;
    m_shown = true;
    try {
        restoreLayout();
        m_editor.load();
    } catch (const std::exception& e) {
        qWarning().noquote() << "user rights: not loaded:" << e.what();
    }
    // The block is shown explicitly because setCurrentIndex(0) emits no currentChanged when tab 0
    // is already current.
    fillUsers(0);
    m_tabs->setCurrentIndex(0);
    showBlock(0);
}

void UserRightsWindow::restoreLayout()
{
    const LayoutRow row = LayoutStore(m_context.data()->config()).read(kLayoutKey);
    // A stored size of 0 or less means none was saved; the design size is used instead, then
    // clamped to the frame.
    int height = row.height() > 0 ? row.height() : kDesignHeight;
    const int width = clampedToFrame(m_frame, row.width() > 0 ? row.width() : kDesignWidth, height, &height);
    resize(width, height);
    restoreColumnWidths(m_users, row, kUserDesignWidths);
    // The rights name column's width is kept in slot kNameColumnSlot of the layout row, apart from
    // the user grid's columns.
    setColumnWidth(m_rights, 1, row.slotInt(kNameColumnSlot, kRightsNameDesignWidth));
}

void UserRightsWindow::storeLayout()
{
    const LayoutStore store(m_context.data()->config());
    // The stored row is read first, so slots this window does not set are written back unchanged.
    LayoutRow row = store.read(kLayoutKey);
    row.setSize(width(), height());
    storeColumnWidths(m_users, row);
    row.setSlot(kNameColumnSlot, columnWidth(m_rights, 1));
    store.write(row);
}

void UserRightsWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The configuration's layout margin widens the bottom and right gaps, which never drop below 2
    // pixels.
    const int adjust = layoutMarginAdjust(m_context.configuration().layoutMargin());
    const int w = width();
    const int h = height();
    m_title->move(scaleToScreen(8), scaleToScreen(6));
    m_panel->setGeometry(0, h - m_panel->height(), w, m_panel->height());
    const int top = m_title->geometry().bottom() + scaleToScreen(8);
    const int bottom = m_panel->y() - qMax(2, scaleToScreen(adjust + 6));
    const int right = w - qMax(2, scaleToScreen(adjust + 6));
    // The user grid takes two fifths of the usable width, capped at 270 scaled pixels; with right
    // at 600 that is (600 - 8) * 2 / 5 = 236.
    const int userWidth = qMin(scaleToScreen(270), (right - 8) * 2 / 5);
    m_users->setGeometry(scaleToScreen(4), top, userWidth, qMax(40, bottom - top));
    const int tabsLeft = m_users->geometry().right() + 1 + scaleToScreen(4);
    m_tabs->setGeometry(tabsLeft, top - scaleToScreen(2), qMax(80, right - tabsLeft),
                        qMax(40, bottom - top + 2));
    // The four buttons are laid out left to right from 307 scaled pixels before the right edge,
    // each 1 pixel after the one before.
    int x = w - scaleToScreen(307);
    for (HoverButton* button : {m_add, m_delete, m_password, m_quit}) {
        button->move(x, 10);
        x += button->width() + 1;
    }
}

int UserRightsWindow::selectedUser() const
{
    return m_users->currentIndex().row();
}

void UserRightsWindow::selectUser(int index)
{
    if (index >= 0 && index < m_userModel->rowCount())
        m_users->setCurrentIndex(m_userModel->index(index, 1));
}

void UserRightsWindow::fillUsers(int select)
{
    m_userModel->reload();
    // The requested row is clamped into the list: asking for 5 with 3 users selects row 2, and an
    // empty list selects nothing.
    if (m_editor.count() > 0)
        selectUser(qBound(0, select, m_editor.count() - 1));
    refreshRights();
}

int UserRightsWindow::currentTag() const
{
    const int tab = qMax(0, m_tabs->currentIndex());
    return rightsCatalogue().at(tab).tag;
}

void UserRightsWindow::showBlock(int tab)
{
    if (tab < 0 || tab >= rightsCatalogue().size())
        return;
    QWidget* page = m_tabs->widget(tab);
    // One grid serves the three tabs: it moves into the page shown.
    if (page->layout()->indexOf(m_rights) < 0) {
        m_rights->setParent(page);
        page->layout()->addWidget(m_rights);
        m_rights->show();
    }
    m_rights->setCurrentIndex(QModelIndex());
    refreshRights();
}

void UserRightsWindow::refreshRights()
{
    const int tab = m_tabs->currentIndex();
    if (tab < 0 || tab >= rightsCatalogue().size())
        return;
    // A new user keeps the current cell; a new block (emptied by showBlock) starts at its first row.
    const QModelIndex keep = m_rights->currentIndex();
    m_rightsModel->show(tab, selectedUser());
    // A kept row past the new row count falls back to row 0 in the name column; keeping row 7 in a
    // block of 5 rows gives row 0.
    const bool kept = keep.isValid() && keep.row() < m_rightsModel->rowCount();
    m_rights->setCurrentIndex(m_rightsModel->index(kept ? keep.row() : 0, kept ? keep.column() : 1));
    // Set directly as well, since setCurrentIndex emits no currentChanged when the cell does not
    // change.
    m_rightsModel->setCaptionRow(m_rights->currentIndex().row());
}

void UserRightsWindow::addLoginUser(const QString& kind, const QString& code)
{
    const int keep = selectedUser();
    const UserRightsEditor::Outcome outcome = m_editor.addLoginUser(kind, code);
    if (!outcome.message.isEmpty())
        showTip(TipKind::Asterisk, outcome.message);
    // On success the last row of the reloaded list is selected; otherwise the earlier selection is
    // restored.
    if (outcome.done())
        fillUsers(m_editor.count() - 1);
    else
        selectUser(keep);
}

void UserRightsWindow::deleteUser()
{
    const int user = selectedUser();
    if (user < 0)
        return;
    if (const QString refusal = m_editor.deleteRefusal(user); !refusal.isEmpty()) {
        showTip(TipKind::Asterisk, refusal);
        return;
    }
    // A Question tip returns whether the user agreed; a no stops before anything is written.
    if (!showTip(TipKind::Question, m_editor.deleteQuestion(user)))
        return;
    const UserRightsEditor::Outcome outcome = m_editor.deleteUser(user);
    if (!outcome.message.isEmpty())
        showTip(TipKind::Asterisk, outcome.message);
    // The same row index stays selected, pulled back by one when the last row was deleted.
    fillUsers(qMin(user, m_editor.count() - 1));
}

void UserRightsWindow::changePassword()
{
    const int user = selectedUser();
    if (user < 0)
        return;
    QString password;
    if (!askPassword(this, m_editor.passwordPrompt(user), &password))
        return;
    const UserRightsEditor::Outcome outcome = m_editor.changePassword(user, password);
    if (!outcome.message.isEmpty())
        showTip(TipKind::Asterisk, outcome.message);
    fillUsers(user);
}

void UserRightsWindow::done(int result)
{
    // m_closed makes the store and the write run only once. Each step logs its own failure, so the
    // other step still runs and the dialog closes anyway.
    if (!m_closed) {
        m_closed = true;
        try {
            storeLayout();
        } catch (const std::exception& e) {
            qWarning().noquote() << "user rights: layout not stored:" << e.what();
        }
        try {
            m_editor.writePermissions();
        } catch (const std::exception& e) {
            qWarning().noquote() << "user rights: rights not written:" << e.what();
            showTip(TipKind::Asterisk, QStringLiteral("保存不成功"));
        }
    }
    QDialog::done(result);
}

} // namespace parvel
