/*
 * Sets a dialog's name and title, a fixed border with only a close box, and a white painted
 * background.
 */
#include "shell/ui/dialog_look.h"

#include <QDialog>
#include <QPalette>

namespace parvel {

void applyFixedWhiteDialogLook(QDialog* dialog, const QString& objectName, const QString& caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    // The palette's white is painted behind the dialog only with auto-fill on.
    dialog->setAutoFillBackground(true);
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, Qt::white);
    dialog->setPalette(pal);
}

} // namespace parvel
