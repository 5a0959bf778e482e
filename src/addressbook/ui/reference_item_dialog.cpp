/*
 * Edits one item of a named reference list in a single line edit and saves it through
 * ReferenceListStore on the main database. save() adds in Add mode and renames `current` in Change
 * mode. A Refused result only shows its message; any other result emits saved(), then Change mode
 * closes the dialog and Add mode stays open for the next item.
 */
#include "addressbook/ui/reference_item_dialog.h"

#include "addressbook/reference_list_store.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/save_quit_frame.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QVBoxLayout>

namespace parvel {

ReferenceItemDialog::ReferenceItemDialog(EditMode mode, const QString& listName, const QString& current,
                                         AppContext& context, QWidget* parent)
    : QDialog(parent), m_listName(listName), m_context(context), m_mode(mode), m_current(current)
{
    setObjectName(QStringLiteral("Fqtxxxz"));
    setWindowTitle(ReferenceListStore::billName());
    auto* title = new WindowTitleLabel(ReferenceListStore::billName(), this);
    auto* frame = new QGroupBox(QStringLiteral("主要信息"), this);
    auto* label = new QLabel(QStringLiteral("资料名称"), frame);
    label->setObjectName(QStringLiteral("DW1L"));
    m_text = new QLineEdit(frame);
    m_text->setObjectName(QStringLiteral("DW1"));
    auto* row = new QHBoxLayout(frame);
    row->addWidget(label);
    row->addWidget(m_text, 1);

    // The shared layout gives the keep box and both buttons; the save button runs save().
    const SaveQuitControls controls =
        layOutSaveQuitDialog(this, title, frame, QStringLiteral("确 定(S)"), QStringLiteral("退 出(Q)"),
                             QSize(380, 170), [this] { save(); });
    m_keep = controls.keep;
    m_save = controls.save;
    m_quit = controls.quit;
    connect(m_text, &QLineEdit::returnPressed, this, &ReferenceItemDialog::save);
    // Only Change mode starts from the current item's text; Add mode starts empty.
    if (m_mode == EditMode::Change)
        m_text->setText(m_current);
    m_text->setFocus();
}

void ReferenceItemDialog::save()
{
    const ReferenceListStore store(m_context.data()->main(), m_context.currentUserCode());
    const QString& list = m_listName;
    const bool changing = m_mode == EditMode::Change;
    const ListChange result =
        changing ? store.changeItem(list, m_current, m_text->text()) : store.addItem(list, m_text->text());
    // Returns before saved() so the caller does not list again, and leaves the typed text for
    // correction.
    if (result.status == ListChange::Status::Refused) {
        showTip(TipKind::Asterisk, result.message);
        m_text->setFocus();
        return;
    }
    if (!result.done())
        showTip(TipKind::Asterisk,
                result.message.isEmpty() ? ReferenceListStore::saveFailedMessage() : result.message);
    // On success the trimmed text goes out; on failure m_current does, which is the item current
    // when the dialog opened.
    emit saved(result.done() ? m_text->text().trimmed() : m_current);
    if (changing) {
        accept();
        return;
    }
    // With the keep box ticked, the text stays for a similar next item.
    if (!m_keep->isChecked())
        m_text->clear();
    m_text->setFocus();
}

} // namespace parvel
