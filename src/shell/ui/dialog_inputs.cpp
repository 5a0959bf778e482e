/*
 * Wraps Qt's file and input dialogs so they run modally with fixed object names. The accept button
 * is named "QD" and the cancel button "TC", and the dialog and its edit get names from the caller
 * or fixed ones. The file choosers switch to Qt's own dialog with a translating proxy model, then
 * return the first selected path, or an empty string when cancelled. askText and askPassword share
 * one input box and differ only in echo mode and initial text.
 */
#include "shell/ui/dialog_inputs.h"

#include "shell/ui/file_list_texts.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

namespace parvel {
namespace {

void nameButtons(QDialog& dialog, QDialogButtonBox::StandardButton accept)
{
    // Only the first button box found is named; with none, the buttons keep their names.
    auto* box = dialog.findChild<QDialogButtonBox*>();
    if (!box)
        return;
    if (QPushButton* ok = box->button(accept))
        ok->setObjectName(QStringLiteral("QD"));
    if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
        cancel->setObjectName(QStringLiteral("TC"));
}

// Qt's own dialog, its file list in the program's language; before a file is selected, which
// a new model would forget.
void useOwnDialog(QFileDialog& dialog)
{
    // A native dialog has no Qt widgets to name or to give a proxy model.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The proxy is parented to the dialog and goes with it.
    dialog.setProxyModel(new FileListTexts(&dialog));
}

QString runFileDialog(QFileDialog& dialog, const QString& objectName)
{
    dialog.setObjectName(objectName);
    // The accept button is Save or Open according to the accept mode, so the mode has to be set
    // before this call, as both callers do.
    nameButtons(dialog, dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                       : QDialogButtonBox::Open);
    // A rejected dialog, or one that selected nothing, gives an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// The input box "InputBox" (title "提示", edit "Edit", buttons "QD"/"TC"); false when cancelled.
bool askInput(QWidget* parent, const QString& prompt, const QString& initial, QLineEdit::EchoMode echo,
              QString* text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(QStringLiteral("提示"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(echo);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    nameButtons(dialog, QDialogButtonBox::Ok);
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setObjectName(QStringLiteral("Edit"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *text = dialog.textValue();
    return true;
}

} // namespace

QString chooseFileToOpen(QWidget* parent, const QString& objectName, const QString& caption,
                         const QString& filter, const QString& directory)
{
    QFileDialog dialog(parent, caption, directory, filter);
    useOwnDialog(dialog);
    // Only one existing file can be accepted.
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return runFileDialog(dialog, objectName);
}

QString chooseFileToSave(QWidget* parent, const QString& objectName, const QString& caption,
                         const QString& filter, const QString& suggestedPath, Overwrite overwrite)
{
    QFileDialog dialog(parent, caption, suggestedPath, filter);
    useOwnDialog(dialog);
    // A name that does not exist yet is accepted too.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // With AskedByCaller, Qt's own overwrite question is switched off, so the caller has to ask.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, overwrite == Overwrite::AskedByCaller);
    // Selecting the suggested path fills in the file name field, not just the starting directory.
    if (!suggestedPath.isEmpty())
        dialog.selectFile(suggestedPath);
    return runFileDialog(dialog, objectName);
}

bool askText(QWidget* parent, const QString& prompt, const QString& initial, QString* text)
{
    return askInput(parent, prompt, initial, QLineEdit::Normal, text);
}

bool askPassword(QWidget* parent, const QString& prompt, QString* password)
{
    return askInput(parent, prompt, QString(), QLineEdit::Password, password);
}

} // namespace parvel
