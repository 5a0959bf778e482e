/*
 * Builds an add or edit dialog for one contact of the recipient or sender table. It has sixteen
 * numbered fields DW1..DW16 (line edits, editable combos for 3–7, multi-line boxes for 8 and 16),
 * addressed by their 1-based number through fieldText and setFieldText. Construction builds the
 * controls, reads the keep-fields tick, fills the combo lists and then loads the host's record, in
 * that order so loaded texts can match list items. A province or city that matches its list
 * reloads the next list down. save hands all fields to ContactTree, tells the host the result, and
 * either closes or stays open for the next entry; done stores the tick once.
 */
#include "addressbook/ui/contact_editor.h"

#include "addressbook/contact_store.h"
#include "addressbook/contact_tree.h"
#include "addressbook/district_store.h"
#include "addressbook/reference_list_store.h"
#include "addressbook/ui/contact_list_host.h"
#include "common/pinyin_initials.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/layout_store.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/enter_moves_focus.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/save_quit_frame.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/tip_window.h"
#include "shell/ui/window_title_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

// Slot of the layout row that holds the keep-fields tick, read in the constructor and written in
// done.
constexpr int kKeepFieldsSlot = 45;
constexpr int kVisibleRows = 30;
constexpr int kAddressField = 8;
constexpr int kRemarkField = 16;

// Fields 3–7 are editable combos; 5, 6 and 7 are province, city and district.
bool isCombo(int n)
{
    return n >= 3 && n <= 7;
}

} // namespace

QString ContactEditor::layoutKeyOf(ContactKind kind)
{
    // Recipient and sender editors keep separate layout rows, so each remembers its own tick.
    return kind == ContactKind::Recipient ? QStringLiteral("单位信息_新增") : QStringLiteral("职员信息_新增");
}

ContactEditor::ContactEditor(ContactKind kind, const ContactEditMode& mode, AppContext& context,
                             ContactListHost* host, QWidget* parent)
    : QDialog(parent), m_table(ContactTable::of(kind)), m_context(context), m_host(host), m_mode(mode)
{
    setObjectName(kind == ContactKind::Recipient ? QStringLiteral("Fdwxxxz") : QStringLiteral("Fzyxxxz"));
    setWindowTitle(m_table.title());
    buildControls();
    new EnterMovesFocus(this);
    try {
        const LayoutStore store(context.data()->config());
        // The row is created if absent before it is read. A failure here only logs, and the tick
        // keeps its default.
        store.ensureLayoutRow(layoutKeyOf(kind));
        m_keepFields->setChecked(store.read(layoutKeyOf(kind)).slotBool(kKeepFieldsSlot));
    } catch (const std::exception& e) {
        qWarning() << "contact editor: layout not read:" << e.what();
    }
    // fillLists must run before loadRecord so that setFieldText can select list items and trigger
    // the province and city chain.
    fillLists();
    loadRecord();
    m_fields.at(0)->setFocus();
}

ContactEditor::~ContactEditor() = default;

void ContactEditor::buildControls()
{
    auto* title = new WindowTitleLabel(m_table.title(), this);
    auto* frame = new QGroupBox(QStringLiteral("主要信息"), this);
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);

    for (int n = 1; n <= ContactTable::kFieldCount; ++n) {
        QWidget* field = nullptr;
        if (isCombo(n)) {
            auto* combo = new QComboBox(frame);
            combo->setEditable(true);
            // NoInsert keeps typed text from being added to the list, so the lists hold only
            // stored entries.
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->setMaxVisibleItems(kVisibleRows);
            field = combo;
        } else if (n == kAddressField || n == kRemarkField) {
            auto* memo = new QPlainTextEdit(frame);
            memo->setTabChangesFocus(true);
            memo->setFixedHeight(scaleToScreen(48));
            // Filtered so that Enter moves on from these boxes (see eventFilter).
            memo->installEventFilter(this);
            field = memo;
        } else {
            field = new QLineEdit(frame);
        }
        field->setObjectName(QStringLiteral("DW%1").arg(n));
        m_fields << field;
    }
    // The indexes are 0-based, so 4, 5 and 6 are fields 5, 6 and 7.
    m_province = static_cast<QComboBox*>(m_fields.at(4));
    m_city = static_cast<QComboBox*>(m_fields.at(5));
    m_district = static_cast<QComboBox*>(m_fields.at(6));

    const auto label = [frame](const QString& text, const QString& name = {}) {
        auto* result = new QLabel(text, frame);
        if (!name.isEmpty())
            result->setObjectName(name);
        result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return result;
    };
    m_nameLabel = label(m_table.fieldCaption(1), QStringLiteral("DW1L"));
    m_pinyin = new QLabel(frame);
    m_pinyin->setObjectName(QStringLiteral("PYM"));
    m_pinyin->setMinimumWidth(scaleToScreen(120));
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_fields.at(0), 0, 1);
    grid->addWidget(label(QStringLiteral("拼音码"), QStringLiteral("PYML")), 0, 2);
    grid->addWidget(m_pinyin, 0, 3);
    grid->addWidget(label(m_table.fieldCaption(2)), 1, 0);
    grid->addWidget(m_fields.at(1), 1, 1);
    // Field 4 sits right of field 2 on row 1, and field 3 goes under field 2 on row 2; the tab
    // order below follows this.
    grid->addWidget(label(m_table.fieldCaption(4)), 1, 2);
    grid->addWidget(m_fields.at(3), 1, 3);
    grid->addWidget(label(m_table.fieldCaption(3)), 2, 0);
    grid->addWidget(m_fields.at(2), 2, 1);

    auto* regions = new QHBoxLayout;
    regions->addWidget(new QLabel(QStringLiteral("省"), frame));
    regions->addWidget(m_province, 1);
    regions->addWidget(new QLabel(QStringLiteral("市"), frame));
    regions->addWidget(m_city, 1);
    regions->addWidget(new QLabel(QStringLiteral("区/县"), frame));
    regions->addWidget(m_district, 1);
    grid->addWidget(label(QStringLiteral("所有地区")), 3, 0);
    grid->addLayout(regions, 3, 1, 1, 3);
    grid->addWidget(label(m_table.fieldCaption(8)), 4, 0);
    grid->addWidget(m_fields.at(7), 4, 1, 1, 3);
    // Two fields per row from row 5: slot = n−9, row = 5 + slot/2, column 0 or 2. For example,
    // n=12 gives slot 3, row 6, column 2, and n=15 gives row 8, column 0, which leaves row 9 for
    // the remark.
    for (int n = 9; n <= 15; ++n) {
        const int slot = n - 9;
        const int row = 5 + slot / 2;
        const int column = (slot % 2) * 2;
        grid->addWidget(label(m_table.fieldCaption(n)), row, column);
        grid->addWidget(m_fields.at(n - 1), row, column + 1);
    }
    grid->addWidget(label(m_table.fieldCaption(16)), 9, 0);
    grid->addWidget(m_fields.at(15), 9, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // The tab order goes by field number except that 4 comes before 3, matching the grid.
    const QList<int> order{1, 2, 4, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(m_fields.at(order.at(i - 1) - 1), m_fields.at(order.at(i) - 1));

    const SaveQuitControls controls =
        layOutSaveQuitDialog(this, title, frame, QStringLiteral("保存(S)"), QStringLiteral("退出(Q)"),
                             QSize(560, 440), [this] { save(); });
    // The keep tick, save and quit come from the shared save/quit frame, whose save action runs
    // save().
    m_keepFields = controls.keep;
    m_save = controls.save;
    m_quit = controls.quit;
    connect(static_cast<QLineEdit*>(m_fields.at(0)), &QLineEdit::textChanged, this,
            &ContactEditor::updatePinyin);
    connect(m_province, &QComboBox::currentTextChanged, this, &ContactEditor::provinceChanged);
    connect(m_city, &QComboBox::currentTextChanged, this, &ContactEditor::cityChanged);
}

void ContactEditor::fillLists()
{
    try {
        const ReferenceListStore lists(m_context.data()->main());
        static_cast<QComboBox*>(m_fields.at(2))->addItems(lists.items(m_table.stationList()));
        static_cast<QComboBox*>(m_fields.at(3))->addItems(lists.items(QStringLiteral("国家")));
        // Blocked so that adding provinces does not fire provinceChanged and load a city list.
        const QSignalBlocker block(m_province);
        m_province->addItems(DistrictStore(m_context.data()->main()).provinces());
        // No province is preselected, and its edit text starts empty.
        m_province->setCurrentIndex(-1);
        m_province->setEditText(QString());
    } catch (const std::exception& e) {
        qWarning() << "contact editor: lists not read:" << e.what();
    }
    // These are outside the try, so the station and country combos start empty even when reading
    // the lists fails.
    static_cast<QComboBox*>(m_fields.at(2))->setEditText(QString());
    static_cast<QComboBox*>(m_fields.at(3))->setEditText(QString());
}

void ContactEditor::loadRecord()
{
    // A plain add loads nothing; an edit, or an add that copies the current row, loads the host's
    // current record.
    if (!m_host || (m_mode.action == ContactAction::Add && !m_mode.copyCurrent))
        return;
    // Cleared before the record is read, so the mode that save later sends carries copyCurrent
    // false.
    m_mode.copyCurrent = false;
    const ContactStore store(m_context.data()->main(), m_table.kind());
    const std::optional<ContactRecord> record = store.find(m_host->currentKey());
    if (!record)
        return;
    // Increasing order matters: setting the province (5) fills the city list before the city (6)
    // is set, and the city fills the district list before field 7.
    for (int n = 1; n <= ContactTable::kFieldCount; ++n)
        setFieldText(n, record->field(n));
    m_pinyin->setText(record->pinyin);
}

QString ContactEditor::fieldText(int n) const
{
    QWidget* field = m_fields.at(n - 1);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return combo->currentText();
    return static_cast<QPlainTextEdit*>(field)->toPlainText();
}

void ContactEditor::setFieldText(int n, const QString& text)
{
    QWidget* field = m_fields.at(n - 1);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(field)) {
        // A matching item is selected when present, which fires the province or city chain. The
        // edit text is then set anyway, so text not in the list still shows.
        const int index = combo->findText(text);
        if (index >= 0)
            combo->setCurrentIndex(index);
        combo->setEditText(text);
    } else
        static_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

void ContactEditor::clearFields()
{
    for (int n = 1; n <= ContactTable::kFieldCount; ++n)
        setFieldText(n, QString());
    m_pinyin->clear();
}

void ContactEditor::updatePinyin()
{
    m_pinyin->setText(pinyin::textInitials(fieldText(1)));
}

void ContactEditor::provinceChanged(const QString& text)
{
    // Only text that exactly matches a list item reloads the lists; partly typed text leaves city
    // and district as they are.
    if (m_province->findText(text, Qt::MatchExactly) < 0)
        return;
    // Blocking the city stops the clear and refill from running cityChanged. No handler is
    // connected to the district combo.
    const QSignalBlocker blockCity(m_city);
    m_city->clear();
    m_district->clear();
    try {
        m_city->addItems(DistrictStore(m_context.data()->main()).cities(text));
    } catch (const std::exception& e) {
        qWarning() << "contact editor: cities not read:" << e.what();
    }
    m_city->setCurrentIndex(-1);
    m_city->setEditText(QString());
    // The city and district texts are cleared because they belonged to the previous province.
    m_district->setEditText(QString());
}

void ContactEditor::cityChanged(const QString& text)
{
    if (m_city->findText(text, Qt::MatchExactly) < 0)
        return;
    m_district->clear();
    try {
        // Towns are looked up by the province text shown now together with the chosen city.
        m_district->addItems(DistrictStore(m_context.data()->main()).towns(m_province->currentText(), text));
    } catch (const std::exception& e) {
        qWarning() << "contact editor: towns not read:" << e.what();
    }
    m_district->setCurrentIndex(-1);
    m_district->setEditText(QString());
}

void ContactEditor::save()
{
    ContactSaveRequest request;
    request.mode = m_mode;
    // Without a host the request has an empty group and key.
    request.group = m_host ? m_host->currentGroup() : QString();
    request.key = m_host ? m_host->currentKey() : QString();
    for (int n = 1; n <= ContactTable::kFieldCount; ++n)
        request.fields.setField(n, fieldText(n));
    const ContactTree tree(m_context.data()->main(), m_table.kind(), m_context.currentUserCode());
    const ContactChange result = tree.save(request);
    // A refused save stores nothing: it shows the tip and returns with the dialog and fields
    // unchanged.
    if (result.status == ContactChange::Status::Refused) {
        showTip(TipKind::Asterisk, result.message);
        if (result.message == ContactTree::emptyNameMessage())
            m_fields.at(0)->setFocus();
        return;
    }
    // Other failures show the message, or the generic failure text, but go on so the host still
    // relists.
    if (!result.done())
        showTip(TipKind::Asterisk,
                result.message.isEmpty() ? ContactTree::saveFailedMessage() : result.message);
    if (m_host) {
        // On success the host shows the saved record; otherwise it shows its own current row
        // again.
        if (result.done())
            m_host->showSaved(result.group, result.code);
        else
            m_host->showSaved(m_host->currentGroup(), m_host->currentKey());
    }
    // Edits and adds from a picker close the dialog; adds from the list stay open for the next
    // contact.
    if (m_mode.action != ContactAction::Add || m_mode.fromPicker) {
        accept();
        return;
    }
    // With the keep tick set, the values stay as a starting point for the next contact.
    if (!m_keepFields->isChecked())
        clearFields();
    m_fields.at(0)->setFocus();
}

bool ContactEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the address and remark boxes moves on like the other fields; Shift+Enter breaks
    // the line.
    if (event->type() == QEvent::KeyPress && qobject_cast<QPlainTextEdit*>(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            !(key->modifiers() & Qt::ShiftModifier)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ContactEditor::done(int result)
{
    // m_closed makes sure the tick is written only once, even if done runs again.
    if (!m_closed) {
        m_closed = true;
        try {
            const LayoutStore store(m_context.data()->config());
            LayoutRow row = store.read(layoutKeyOf(m_table.kind()));
            row.setSlotBool(kKeepFieldsSlot, m_keepFields->isChecked());
            store.write(row);
        } catch (const std::exception& e) {
            qWarning() << "contact editor: layout not stored:" << e.what();
        }
    }
    QDialog::done(result);
}

} // namespace parvel
