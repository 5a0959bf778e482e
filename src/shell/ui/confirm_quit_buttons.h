#pragma once

#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/shortcut.h"

#include <QDialog>
#include <QString>

namespace parvel {

struct ConfirmQuitButtons
{
    HoverButton* confirm = nullptr;
    HoverButton* quit = nullptr;
};

// The "确 定(O)" / "退 出(C)" pair (QD, TC) of a settings dialog at the right end of its panel:
// the confirm button and Ctrl+O run `confirm`; the quit button and `quitKeys` reject the dialog.
// Neither is a default button, so Enter never confirms by accident.
template <typename Dialog, typename Action>
ConfirmQuitButtons addConfirmQuitButtons(ButtonPanel* panel, Dialog* dialog, Action confirm,
                                         const QString& quitKeys)
{
    ConfirmQuitButtons buttons;
    buttons.confirm = panel->addButton(QStringLiteral("QD"), QStringLiteral("确 定(O)"));
    buttons.quit = panel->addButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"));
    panel->placeAtRight({buttons.confirm, buttons.quit});
    buttons.confirm->setAutoDefault(false);
    buttons.quit->setAutoDefault(false);
    QObject::connect(buttons.confirm, &QPushButton::clicked, dialog, confirm);
    QObject::connect(buttons.quit, &QPushButton::clicked, dialog, &QDialog::reject);
    onShortcut(dialog, QStringLiteral("Ctrl+O"), confirm);
    onShortcut(dialog, quitKeys, &QDialog::reject);
    return buttons;
}

} // namespace parvel
