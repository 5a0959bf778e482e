#pragma once

#include <QString>

class QWidget;

namespace parvel {

// File choosers of the template windows. They are Qt's own dialogs (not the platform's), named
// (`objectName`) with the accept button "QD" and the cancel button "TC", so they behave alike on
// every platform and can be answered like any other modal window; their file lists read in the
// program's language and dates. Empty when cancelled.
// `directory`: the folder the chooser starts in (empty: the working folder).
QString chooseFileToOpen(QWidget* parent, const QString& objectName, const QString& caption,
                         const QString& filter, const QString& directory = QString());
// Overwriting an existing file is asked by the caller through the tip window, or by the chooser.
enum class Overwrite { AskedByCaller, AskedByChooser };
QString chooseFileToSave(QWidget* parent, const QString& objectName, const QString& caption,
                         const QString& filter, const QString& suggestedPath,
                         Overwrite overwrite = Overwrite::AskedByCaller);

// The input box "InputBox" (title "提示", edit "Edit", buttons "QD" 确定 / "TC" 取消); false when
// cancelled. askPassword() hides what is typed and starts empty.
bool askText(QWidget* parent, const QString& prompt, const QString& initial, QString* text);
bool askPassword(QWidget* parent, const QString& prompt, QString* password);

} // namespace parvel
