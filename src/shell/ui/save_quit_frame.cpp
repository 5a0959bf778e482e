/*
 * Builds the common frame of an editor dialog: a vertical layout holding the title widget, the
 * body inside margins, and a ButtonPanel carrying the keep check box and two buttons. The dialog
 * is sized before the buttons are placed at the right of the panel. The save callback is shared by
 * the save button and Ctrl+S.
 */
#include "shell/ui/save_quit_frame.h"

#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"

#include <QCheckBox>
#include <QDialog>
#include <QShortcut>
#include <QVBoxLayout>

namespace parvel {

SaveQuitControls layOutSaveQuitDialog(QDialog* dialog, QWidget* title, QWidget* body,
                                      const QString& saveCaption, const QString& quitCaption,
                                      QSize designSize, const std::function<void()>& save)
{
    auto* panel = new ButtonPanel(dialog);
    SaveQuitControls controls;
    controls.keep = new QCheckBox(QStringLiteral("保存后不清空"), panel);
    controls.keep->setObjectName(QStringLiteral("CheckBox1"));
    // Only the horizontal position is scaled to the screen; the vertical offset stays 11 pixels.
    controls.keep->move(scaleToScreen(12), 11);
    controls.save = panel->addButton(QStringLiteral("QD"), saveCaption);
    controls.quit = panel->addButton(QStringLiteral("TC"), quitCaption);
    // Enter moves between fields; only a click or the shortcut saves.
    controls.save->setAutoDefault(false);
    controls.quit->setAutoDefault(false);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    auto* margins = new QVBoxLayout;
    margins->setContentsMargins(8, 4, 8, 8);
    margins->addWidget(body);
    // Stretch factor 1 gives the body all extra height, while the title and the panel keep their
    // natural height.
    layout->addLayout(margins, 1);
    layout->addWidget(panel);

    // The design size is given in design pixels and converted through scaleToScreen for each
    // dimension.
    dialog->resize(scaleToScreen(designSize.width()), scaleToScreen(designSize.height()));
    panel->placeAtRight({controls.save, controls.quit});
    // The save callback decides whether the dialog closes; only the quit button and Ctrl+Q reject
    // it directly.
    QObject::connect(controls.save, &QPushButton::clicked, dialog, save);
    QObject::connect(controls.quit, &QPushButton::clicked, dialog, &QDialog::reject);
    // Both shortcuts are children of the dialog, so they are active while the dialog's window is
    // active and are destroyed with it.
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+S")), dialog), &QShortcut::activated,
                     dialog, save);
    QObject::connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), dialog), &QShortcut::activated,
                     dialog, &QDialog::reject);
    return controls;
}

} // namespace parvel
