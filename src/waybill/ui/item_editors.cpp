/*
 * Creates and keeps one hidden editor widget per catalogue item, of a type chosen by the item's
 * kind, on the given panel, and reads and writes each editor's value by item number. place shows
 * only the items whose placement row is shown, applies each row's font, box and tag, and returns
 * the editors in tab order. The tags and fonts stored by applyPlacement feed tabOrder and valueOf,
 * so values taken before place carry no placement data.
 */
#include "waybill/ui/item_editors.h"

#include "common/delphi_color.h"
#include "waybill/entry_rules.h"
#include "waybill/ui/item_combo_box.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <algorithm>

namespace parvel {
namespace {

// Every editor carries its item number under this dynamic property, as three-digit text.
const char* const kItemProperty = "item";

QString itemText(int item)
{
    // Item numbers are zero-padded to three digits; e.g. 7 becomes "007".
    return QStringLiteral("%1").arg(item, 3, 10, QLatin1Char('0'));
}

QString longDateFormat()
{
    // Date boxes use the long date format of the Chinese locale for China, whatever the system
    // locale.
    return QLocale(QLocale::Chinese, QLocale::China).dateFormat(QLocale::LongFormat);
}

void paintPaleGreen(QWidget* editor)
{
    QPalette palette = editor->palette();
    // The editor colour is stored as a Delphi colour value and turned into a QColor by
    // fromDelphiColor.
    const QColor colour = fromDelphiColor(ItemEditors::kEditorColour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Button, colour);
    // A box without the focus shows no selection.
    palette.setColor(QPalette::Inactive, QPalette::Highlight, colour);
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::Text));
    editor->setPalette(palette);
    // Without auto-fill the widget's background would not be painted with the Window colour set
    // above.
    editor->setAutoFillBackground(true);
}

void alignMemo(QPlainTextEdit* memo, Qt::Alignment alignment)
{
    QTextOption option = memo->document()->defaultTextOption();
    option.setAlignment(alignment);
    memo->document()->setDefaultTextOption(option);
    // The option reaches blocks laid out from now on; realign the text already there.
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
}

} // namespace

ItemEditors::ItemEditors(const QList<CatalogueItem>& catalogue, QWidget* panel)
    : QObject(panel), m_catalogue(catalogue)
{
    // The editor list is indexed by item number, one editor per catalogue entry in catalogue
    // order.
    m_editors.reserve(catalogue.size());
    for (int item = 0; item < catalogue.size(); ++item)
        m_editors << create(item, panel);
}

QWidget* ItemEditors::create(int item, QWidget* panel)
{
    QWidget* editor = nullptr;
    switch (m_catalogue.at(item).kind) {
    case ItemKind::Edit: {
        auto* memo = new QPlainTextEdit(panel);
        memo->setFrameShape(QFrame::NoFrame);
        // Tab moves on to the next editor instead of typing a tab; with the scroll bars off, text
        // beyond the box is hidden.
        memo->setTabChangesFocus(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        memo->document()->setDocumentMargin(1);
        connect(memo, &QPlainTextEdit::textChanged, this, [this, item] { emit changed(item); });
        editor = memo;
        break;
    }
    case ItemKind::ComboBox: {
        auto* combo = new ItemComboBox(panel);
        combo->setEditable(true);
        combo->setFrame(false);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The arrow opens a picker only for items for which EntryRules names a search target.
        combo->setOpensPicker(EntryRules::searchTarget(item).has_value());
        connect(combo, &QComboBox::editTextChanged, this, [this, item] { emit changed(item); });
        connect(combo, &ItemComboBox::pickerRequested, this, [this, item] { emit pickerRequested(item); });
        editor = combo;
        break;
    }
    case ItemKind::DateTimePicker: {
        // A new date box starts at today's date.
        auto* dateBox = new QDateEdit(QDate::currentDate(), panel);
        dateBox->setCalendarPopup(true);
        dateBox->setFrame(false);
        dateBox->setDisplayFormat(longDateFormat());
        connect(dateBox, &QDateEdit::dateChanged, this, [this, item] { emit changed(item); });
        editor = dateBox;
        break;
    }
    case ItemKind::CheckBox: {
        auto* tick = new QCheckBox(panel);
        connect(tick, &QCheckBox::toggled, this, [this, item] { emit changed(item); });
        editor = tick;
        break;
    }
    }
    // Every editor gets its item tag and an object name such as "Item007", and stays hidden until
    // place shows it.
    editor->setProperty(kItemProperty, itemText(item));
    editor->setObjectName(QStringLiteral("Item") + itemText(item));
    editor->setCursor(Qt::ArrowCursor);
    paintPaleGreen(editor);
    editor->hide();
    return editor;
}

int ItemEditors::itemOf(const QObject* widget) const
{
    // Walks up the parents, so inner widgets such as a combo's line edit map to their item; -1
    // when no ancestor carries an item number.
    for (const QObject* o = widget; o; o = o->parent()) {
        const QVariant item = o->property(kItemProperty);
        if (item.isValid())
            return item.toString().toInt();
    }
    return -1;
}

ItemComboBox* ItemEditors::comboBox(int item) const
{
    return qobject_cast<ItemComboBox*>(editor(item));
}

QString ItemEditors::text(int item) const
{
    QWidget* w = editor(item);
    // Date boxes and check boxes have no text and give an empty string.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    return {};
}

void ItemEditors::setText(int item, const QString& text)
{
    QWidget* w = editor(item);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        // The text is replaced only when it differs, so setting the same text emits no changed
        // signal and leaves the cursor where it was.
        if (memo->toPlainText() != text) {
            memo->setPlainText(text);
            memo->moveCursor(QTextCursor::End);
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->currentText() != text)
            combo->setEditText(text);
    }
}

QDate ItemEditors::date(int item) const
{
    auto* dateBox = qobject_cast<QDateEdit*>(editor(item));
    return dateBox ? dateBox->date() : QDate();
}

void ItemEditors::setDate(int item, const QDate& date)
{
    // An invalid date, such as one from a null variant, shows today instead.
    if (auto* dateBox = qobject_cast<QDateEdit*>(editor(item)))
        dateBox->setDate(date.isValid() ? date : QDate::currentDate());
}

bool ItemEditors::ticked(int item) const
{
    auto* tick = qobject_cast<QCheckBox*>(editor(item));
    return tick && tick->isChecked();
}

void ItemEditors::setTicked(int item, bool on)
{
    if (auto* tick = qobject_cast<QCheckBox*>(editor(item)))
        tick->setChecked(on);
}

QVariant ItemEditors::value(int item) const
{
    // Dates come as QDate, check boxes as bool, and every other kind as text.
    switch (kind(item)) {
    case ItemKind::DateTimePicker:
        return date(item);
    case ItemKind::CheckBox:
        return ticked(item);
    default:
        return text(item);
    }
}

void ItemEditors::setValue(int item, const QVariant& value)
{
    switch (kind(item)) {
    case ItemKind::DateTimePicker:
        setDate(item, value.toDate());
        break;
    case ItemKind::CheckBox:
        setTicked(item, value.toBool());
        break;
    default:
        setText(item, value.toString());
    }
}

void ItemEditors::setList(int item, const QStringList& entries)
{
    QComboBox* combo = comboBox(item);
    if (!combo)
        return;
    // The typed text is kept across the rebuild, with signals blocked so the refill reports no
    // change.
    const QString typed = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    // No entry is selected, so the kept text is not replaced by the first entry of the list.
    combo->setCurrentIndex(-1);
    combo->setEditText(typed);
}

QStringList ItemEditors::list(int item) const
{
    QStringList entries;
    if (QComboBox* combo = comboBox(item))
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
    return entries;
}

void ItemEditors::clearValues()
{
    // Check boxes are unticked; the others get a null variant, which clears the text and sets a
    // date box to today.
    for (int item = 0; item < count(); ++item)
        setValue(item, kind(item) == ItemKind::CheckBox ? QVariant(false) : QVariant());
}

QList<QWidget*> ItemEditors::place(const QHash<QString, ItemPlacement>& rows)
{
    // Placement starts afresh on each call: an item is shown only when its name has a row marked
    // shown, and an item with an empty name is never placed.
    m_placed.clear();
    for (int item = 0; item < count(); ++item) {
        const auto row = rows.constFind(name(item));
        if (row != rows.constEnd() && row->shown && !name(item).isEmpty()) {
            m_placed.insert(item);
            applyPlacement(item, *row);
        } else {
            editor(item)->hide();
        }
    }
    return tabOrder();
}

void ItemEditors::applyPlacement(int item, const ItemPlacement& placement)
{
    QWidget* w = editor(item);
    // The combo's line edit gets the font separately, below, because the style gives it a font of
    // its own.
    w->setFont(placement.font.font());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        alignMemo(memo, placement.font.qtAlignment());
    // The style gives a drop-down's edit line a font of its own.
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->setFont(placement.font.font());
    w->setGeometry(placement.box);
    w->setToolTip(name(item));
    // Tag and font are kept so that tabOrder and valueOf can use them after placement.
    m_tags.insert(item, placement.tag);
    m_fonts.insert(item, placement.font);
    w->show();
}

QList<QWidget*> ItemEditors::tabOrder() const
{
    QList<int> items(m_placed.begin(), m_placed.end());
    // Sorted by the tag's tab order, with ties broken by item number; e.g. items 3 (tab 2), 5 (tab
    // 1) and 8 (tab 1) come out as 5, 8, 3.
    std::sort(items.begin(), items.end(), [this](int a, int b) {
        const int ta = m_tags.value(a).tabOrder(), tb = m_tags.value(b).tabOrder();
        return ta != tb ? ta < tb : a < b;
    });
    QList<QWidget*> order;
    for (int item : items)
        order << editor(item);
    return order;
}

EditorValue ItemEditors::valueOf(int item) const
{
    EditorValue value;
    value.index = item;
    value.name = name(item);
    value.kind = kind(item);
    value.text = text(item);
    value.date = date(item);
    value.ticked = ticked(item);
    value.font = m_fonts.value(item);
    // The box is read from the editor's current geometry, not from the placement row.
    value.box = editor(item)->geometry();
    value.tag = m_tags.value(item);
    return value;
}

QList<EditorValue> ItemEditors::values() const
{
    QList<EditorValue> result;
    // Every item is included, placed or not; placedValues keeps only the shown ones.
    for (int item = 0; item < count(); ++item)
        result << valueOf(item);
    return result;
}

QList<EditorValue> ItemEditors::placedValues() const
{
    QList<EditorValue> result;
    for (int item = 0; item < count(); ++item)
        if (isPlaced(item))
            result << valueOf(item);
    return result;
}

} // namespace parvel
