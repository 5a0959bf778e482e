/*
 * Shows a modal text input dialog with masked echo and Chinese title and button texts, then hands
 * the typed text back through the out parameter. QInputDialog creates its buttons and line edit
 * itself, so they are found with findChild before their object names are set.
 */
#include "admin/ui/password_input.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

namespace parvel {

bool askPassword(QWidget* parent, const QString& prompt, QString* password)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputBox"));
    dialog.setWindowTitle(QStringLiteral("提示"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setTextValue(QString());
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    // Each lookup is guarded; a missing child only skips its naming and the dialog still works.
    if (auto* box = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setObjectName(QStringLiteral("QD"));
        if (QPushButton* cancel = box->button(QDialogButtonBox::Cancel))
            cancel->setObjectName(QStringLiteral("TC"));
    }
    if (auto* edit = dialog.findChild<QLineEdit*>())
        edit->setObjectName(QStringLiteral("Edit"));
    // Cancel or closing the box returns false and leaves *password as it was.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *password = dialog.textValue();
    return true;
}

} // namespace parvel
