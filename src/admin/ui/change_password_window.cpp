/*
 * A fixed-size dialog with three masked boxes for the old, new and confirmed password above a
 * confirm/quit button panel. confirm() hands the three texts to PasswordChange::change and shows
 * its message. By the result it then clears and refocuses boxes for another try, accepts on
 * success, or rejects on a failure.
 */
#include "admin/ui/change_password_window.h"

#include "admin/password_change.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/confirm_quit_buttons.h"
#include "shell/ui/dialog_look.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace parvel {
namespace {

// Builds one label-and-box row at a given top inside the group. The label is sized to its text
// first, so its height can centre it on the 24-pixel box: a 16-pixel-high label at top 68 lands at
// y 72.
QLineEdit* passwordRow(QGroupBox* group, const QString& labelName, const QString& caption,
                       const QString& boxName, int top)
{
    auto* text = new QLabel(caption, group);
    text->setObjectName(labelName);
    text->adjustSize();
    text->move(40, top + (24 - text->height()) / 2);
    auto* edit = new QLineEdit(group);
    edit->setObjectName(boxName);
    edit->setEchoMode(QLineEdit::Password);
    edit->setGeometry(130, top, 180, 24);
    return edit;
}

} // namespace

ChangePasswordWindow::ChangePasswordWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    applyFixedWhiteDialogLook(this, QStringLiteral("Fxgmm"), QStringLiteral("修改密码"));

    m_title = new WindowTitleLabel(QStringLiteral("修改密码"), this);
    m_group = new QGroupBox(this);
    m_group->setObjectName(QStringLiteral("GroupBox1"));
    m_old =
        passwordRow(m_group, QStringLiteral("JMML"), QStringLiteral("旧 密 码"), QStringLiteral("JMM"), 28);
    m_new =
        passwordRow(m_group, QStringLiteral("XMML"), QStringLiteral("新 密 码"), QStringLiteral("XMM"), 68);
    m_confirmation = passwordRow(m_group, QStringLiteral("QRMML"), QStringLiteral("确认密码"),
                                 QStringLiteral("QRMM"), 108);

    m_panel = new ButtonPanel(this);
    const ConfirmQuitButtons buttons =
        addConfirmQuitButtons(m_panel, this, &ChangePasswordWindow::confirm, QStringLiteral("Ctrl+Q"));
    m_confirm = buttons.confirm;
    m_quit = buttons.quit;

    setFixedSize(kClientWidth, kClientHeight);
    m_old->setFocus();
}

void ChangePasswordWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    // The title goes at the top left, the button panel is pinned to the bottom at full width, and
    // the group fills the space between them with scaled margins. The panel is placed before the
    // group because the group's height reads m_panel->y().
    m_title->move(scaleToScreen(12), scaleToScreen(10));
    m_panel->setGeometry(0, height() - m_panel->height(), w, m_panel->height());
    const int top = m_title->geometry().bottom() + scaleToScreen(8);
    m_group->setGeometry(scaleToScreen(12), top, w - scaleToScreen(24),
                         m_panel->y() - top - scaleToScreen(12));
}

void ChangePasswordWindow::confirm()
{
    const PasswordChange::Outcome outcome =
        PasswordChange::change(m_context, m_old->text(), m_new->text(), m_confirmation->text());
    // The message is shown for every result, success included, before the window reacts.
    showTip(TipKind::Asterisk, outcome.message);
    switch (outcome.result) {
    // A wrong old password clears only the old box; a mismatch clears both new boxes so they are
    // typed again together.
    case PasswordChange::Result::WrongOldPassword:
        m_old->clear();
        m_old->setFocus();
        return;
    case PasswordChange::Result::Mismatch:
        m_new->clear();
        m_confirmation->clear();
        m_new->setFocus();
        return;
    case PasswordChange::Result::Changed:
        accept();
        return;
    case PasswordChange::Result::Failed:
        reject();
        return;
    }
}

} // namespace parvel
