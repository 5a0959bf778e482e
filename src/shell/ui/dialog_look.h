#pragma once

#include <QString>

class QDialog;

namespace parvel {

// The look of the small fixed dialogs of the desk (login, settings, password): a fixed border,
// a title bar with only the close box, and a white background.
void applyFixedWhiteDialogLook(QDialog* dialog, const QString& objectName, const QString& caption);

} // namespace parvel
