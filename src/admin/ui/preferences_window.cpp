/*
 * Builds the 用户配置 dialog: one tab with a backup-days box and a margin box above a panel of confirm
 * and quit buttons. The first show asks UserPreferences for the stored values and puts them in the
 * boxes; a read failure is only logged and the defaults 0 and 50 stay. Confirm hands both texts to
 * UserPreferences::save and closes with accept only when it reports done. Otherwise it shows the
 * message and selects the margin box for another try. Children are placed by hand in resizeEvent.
 */
#include "admin/ui/preferences_window.h"

#include "shell/ui/button_panel.h"
#include "shell/ui/confirm_quit_buttons.h"
#include "shell/ui/dialog_look.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabWidget>
#include <QtDebug>
#include <exception>

namespace parvel {
namespace {

// Sizes the label to its text so that the vertical centring below can use its real height.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QPoint& at)
{
    auto* result = new QLabel(text, parent);
    result->setObjectName(name);
    result->move(at);
    result->adjustSize();
    return result;
}

QLineEdit* box(QWidget* parent, const QString& name, int maxLength, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

PreferencesWindow::PreferencesWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_preferences(context)
{
    applyFixedWhiteDialogLook(this, QStringLiteral("Fyhpz"), QStringLiteral("用户配置"));

    m_title = new WindowTitleLabel(QStringLiteral("用户配置"), this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    auto* page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("Tab1"));
    m_pages->addTab(page, QStringLiteral("系统配置"));

    label(page, QStringLiteral("DWL"), QStringLiteral("自动备份天数(0..9)"), {30, 34});
    m_backupDays = box(page, QStringLiteral("ZDBFTS"), 1, {170, 30, 60, 24});
    // The pattern [0-9]? also accepts an empty box, which save counts as 0.
    m_backupDays->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]?")), m_backupDays));
    m_backupDays->setText(QStringLiteral("0"));
    label(page, QStringLiteral("Label9"), QStringLiteral("边距微调(0..99)"), {30, 74});
    m_margin = box(page, QStringLiteral("BJWT"), 2, {170, 70, 60, 24});
    m_margin->setText(QStringLiteral("50"));
    // Centres each label on a 24-pixel box and lifts it 4 pixels; a label 16 high moves by (24 -
    // 16) / 2 - 4 = 0.
    for (QLabel* text : page->findChildren<QLabel*>())
        text->move(text->x(), text->y() + (24 - text->height()) / 2 - 4);

    m_panel = new ButtonPanel(this);
    const ConfirmQuitButtons buttons =
        addConfirmQuitButtons(m_panel, this, &PreferencesWindow::confirm, QStringLiteral("Ctrl+Q"));
    m_confirm = buttons.confirm;
    m_quit = buttons.quit;

    setFixedSize(kClientWidth, kClientHeight);
}

void PreferencesWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show loads, so hiding and showing the dialog again keeps what was typed.
    if (m_shown)
        return;
    m_shown = true;
    try {
        const UserPreferences::Values values = m_preferences.load();
        m_backupDays->setText(values.backupDays);
        m_margin->setText(values.margin);
    } catch (const std::exception& e) {
        qWarning().noquote() << "preferences not read:" << e.what();
    }
    m_pages->setCurrentIndex(0);
    m_backupDays->setFocus();
}

void PreferencesWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    m_title->move(scaleToScreen(12), scaleToScreen(10));
    m_panel->setGeometry(0, height() - m_panel->height(), w, m_panel->height());
    const int top = m_title->geometry().bottom() + scaleToScreen(10);
    // The tab widget fills the space between the title and the button panel, with scaled 8-pixel
    // margins.
    m_pages->setGeometry(scaleToScreen(8), top, w - scaleToScreen(16), m_panel->y() - top - scaleToScreen(8));
}

void PreferencesWindow::confirm()
{
    const UserPreferences::Outcome outcome = m_preferences.save(m_backupDays->text(), m_margin->text());
    if (!outcome.done()) {
        showTip(TipKind::Asterisk, outcome.message);
        m_margin->setFocus();
        m_margin->selectAll();
        return;
    }
    accept();
}

} // namespace parvel
