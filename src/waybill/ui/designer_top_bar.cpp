/*
 * Builds the designer's top bar on absolute pixel positions in two rows and turns user actions
 * into signals. The window pushes a box's values in with showFormat, showGeometry and
 * showTemplateName, and reads them back through format, familyText, sizeText and edit.
 * m_shownFamily and m_shownSize remember what was last pushed in, so that leaving a chooser
 * reports only a real change. The number boxes are filtered by eventFilter, and their spin buttons
 * and Enter key are reported with the box's number.
 */
#include "waybill/ui/designer_top_bar.h"

#include "shell/ui/key_rules.h"
#include "shell/ui/spin_button.h"
#include "waybill/designer_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

namespace parvel {
namespace {

// Top edges of the two control rows, in pixels from the bar's top; every control is kRowHeight
// tall.
constexpr int kRow1 = 4;
constexpr int kRow2 = 34;
constexpr int kRowHeight = 26;

// Edit1..Edit5 take digits, Backspace and Enter; keys that type nothing (arrows, Home) pass.
bool isNumberBoxKey(const QKeyEvent* key)
{
    // Backspace and Enter are always let through; Enter is what applies the number.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return true;
    // Keys that type nothing and the editing keys accepted by isEditingKey pass without a digit
    // check.
    if (key->text().isEmpty() || isEditingKey(key))
        return true;
    // Any other key passes only when DesignerRules accepts its text as number box text and the key
    // types one of the ten digits.
    return DesignerRules::isNumberBoxText(key->text()) && typesOneOf(key, u"0123456789");
}

} // namespace

DesignerTopBar::DesignerTopBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("T_Panel"));
    setFrameShape(QFrame::StyledPanel);
    // The bar's height is fixed, while the width may grow beyond kMinimumWidth.
    setFixedHeight(kHeight);
    setMinimumWidth(kMinimumWidth);

    label(QStringLiteral("切换样式"), {6, kRow1, 56, kRowHeight});
    // The template name label has no caption of its own and is drawn bold.
    m_templateName = label(QString(), {62, kRow1, 150, kRowHeight});
    m_templateName->setObjectName(QStringLiteral("Label2"));
    QFont bold = m_templateName->font();
    bold.setBold(true);
    m_templateName->setFont(bold);

    label(QStringLiteral("字体"), {216, kRow1, 30, kRowHeight});
    m_family = new QComboBox(this);
    m_family->setObjectName(QStringLiteral("C2"));
    m_family->setEditable(true);
    m_family->setInsertPolicy(QComboBox::NoInsert);
    // No recent fonts yet; setRecentFonts rebuilds this list later with recent ones first.
    m_family->addItems(DesignerRules::fontChoices({}, QFontDatabase::families()));
    m_family->setGeometry(246, kRow1, 150, kRowHeight);
    label(QStringLiteral("大小"), {402, kRow1, 30, kRowHeight});
    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("C3"));
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    m_size->addItems(DesignerRules::fontSizes());
    m_size->setGeometry(432, kRow1, 56, kRowHeight);
    // Empty until a box is selected.
    m_family->setCurrentIndex(-1);
    // As with the font chooser, the size chooser starts with no entry selected.
    m_size->setCurrentIndex(-1);

    const QStringList captions{QStringLiteral("B"),  QStringLiteral("I"),  QStringLiteral("U"),
                               QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
    auto* alignment = new QButtonGroup(this);
    // Six buttons side by side from x = 494 in steps of 26 (494, 520, …, 624); only the three
    // alignment buttons join the button group, which is exclusive by default, so at most one
    // alignment stays checked.
    for (int i = 0; i < 6; ++i) {
        QToolButton* button = formatButton(QStringLiteral("FrB%1").arg(i + 1), captions.at(i), 494 + i * 26);
        if (i >= 3)
            alignment->addButton(button);
    }
    QFont styled = m_formatButtons.at(0)->font();
    styled.setBold(true);
    m_formatButtons.at(0)->setFont(styled);
    styled = m_formatButtons.at(1)->font();
    styled.setItalic(true);
    m_formatButtons.at(1)->setFont(styled);
    styled = m_formatButtons.at(2)->font();
    styled.setUnderline(true);
    m_formatButtons.at(2)->setFont(styled);

    m_undo = toolButton(QStringLiteral("UndoButton"), QStringLiteral("撤销"), {656, kRow1, 44, kRowHeight});
    m_undo->setToolTip(QStringLiteral("撤销 (Ctrl+Z)"));
    m_redo = toolButton(QStringLiteral("RedoButton"), QStringLiteral("重做"), {702, kRow1, 44, kRowHeight});
    m_redo->setToolTip(QStringLiteral("重做 (Ctrl+Y)"));
    QToolButton* testPrint =
        toolButton(QStringLiteral("TestPrint"), QStringLiteral("试打"), {752, kRow1, 56, kRowHeight});
    testPrint->setToolTip(QStringLiteral("打印每个已选项目的名称和框线，对着空白快递单校对位置"));

    // Number boxes every 96 pixels; an up step of -1 makes the up arrow of Edit1..Edit4 lower the
    // value.
    addNumberBox(1, QStringLiteral("左端"), 6, -1);
    addNumberBox(2, QStringLiteral("顶端"), 102, -1);
    addNumberBox(3, QStringLiteral("长度"), 198, -1);
    addNumberBox(4, QStringLiteral("高度"), 294, -1);
    m_printed = new QCheckBox(QStringLiteral("是否打印"), this);
    m_printed->setObjectName(QStringLiteral("CheckBox1"));
    m_printed->setGeometry(392, kRow2, 80, kRowHeight);
    m_shrink = new QCheckBox(QStringLiteral("自动缩小字体"), this);
    m_shrink->setObjectName(QStringLiteral("CheckBox2"));
    m_shrink->setGeometry(474, kRow2, 110, kRowHeight);
    label(QStringLiteral("Tab顺序"), {588, kRow2, 52, kRowHeight});
    // Edit5 has no caption of its own; the "Tab顺序" label drawn just before it covers that space,
    // and its up arrow raises the value.
    addNumberBox(5, QString(), 610, 1);

    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("Button1"));
    save->setGeometry(712, kRow2, 64, kRowHeight);
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("Button2"));
    close->setGeometry(780, kRow2, 64, kRowHeight);
    // Enter in a number box applies the number; it never presses a button of the dialog.
    for (QPushButton* button : {save, close})
        button->setAutoDefault(false);

    // Picking an entry from a chooser's list reports it at once.
    connect(m_family, &QComboBox::textActivated, this, &DesignerTopBar::familyChosen);
    connect(m_size, &QComboBox::textActivated, this, &DesignerTopBar::sizeChosen);
    // Leaving a chooser reports a typed name or size only when it differs from the box's: with
    // several boxes selected, passing through the chooser changes none of them.
    connect(m_family->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (familyText() != m_shownFamily)
            emit familyChosen();
    });
    connect(m_size->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (sizeText() != m_shownSize)
            emit sizeChosen();
    });
    // The two check boxes report through formatClicked, like the style and alignment buttons, so
    // the window reads every format value with format().
    connect(m_printed, &QCheckBox::clicked, this, &DesignerTopBar::formatClicked);
    connect(m_shrink, &QCheckBox::clicked, this, &DesignerTopBar::formatClicked);
    connect(testPrint, &QToolButton::clicked, this, &DesignerTopBar::testPrintClicked);
    connect(save, &QPushButton::clicked, this, &DesignerTopBar::saveClicked);
    connect(close, &QPushButton::clicked, this, &DesignerTopBar::closeClicked);
}

QLabel* DesignerTopBar::label(const QString& caption, const QRect& at)
{
    auto* label = new QLabel(caption, this);
    label->setGeometry(at);
    return label;
}

QToolButton* DesignerTopBar::toolButton(const QString& name, const QString& caption, const QRect& at)
{
    // Bar buttons never take the keyboard focus, so clicking one leaves the focus in the box being
    // edited.
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption);
    button->setGeometry(at);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QToolButton* DesignerTopBar::formatButton(const QString& name, const QString& caption, int x)
{
    QToolButton* button = toolButton(name, caption, {x, kRow1, 24, kRowHeight});
    // Buttons are appended in creation order, so index i in m_formatButtons is FrB(i+1); format,
    // showFormat and clearFormat rely on that order.
    button->setCheckable(true);
    connect(button, &QToolButton::clicked, this, &DesignerTopBar::formatClicked);
    m_formatButtons << button;
    return button;
}

void DesignerTopBar::addNumberBox(int number, const QString& caption, int x, int upStep)
{
    // Both branches move the box 30 pixels right of x, with or without a caption; e.g. Edit1 at x
    // = 6 has its box at 36 and its spin button at 80, and Edit5 at x = 610 has its box at 640.
    int left = x;
    if (!caption.isEmpty()) {
        label(caption, {x, kRow2, 30, kRowHeight});
        left += 30;
    } else {
        left += 30;
    }
    auto* box = new QLineEdit(this);
    box->setObjectName(QStringLiteral("Edit%1").arg(number));
    box->setGeometry(left, kRow2, 44, kRowHeight);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // The bar filters the box's events to select the whole text on focus and to drop keys that are
    // not numbers.
    box->installEventFilter(this);
    auto* spin = new SpinButton(QStringLiteral("SpinButton%1").arg(number), this);
    m_spins << spin;
    spin->setGeometry(left + 44, kRow2, 16, kRowHeight);
    // Up reports upStep and down reports its negation, so the window applies the step without
    // knowing which box it came from.
    connect(spin, &SpinButton::upClicked, this, [this, number, upStep] { emit spun(number, upStep); });
    connect(spin, &SpinButton::downClicked, this, [this, number, upStep] { emit spun(number, -upStep); });
    connect(box, &QLineEdit::returnPressed, this, [this, number] { emit entered(number); });
    // Boxes are appended in call order, so edit(number) finds Edit1..Edit5 only because the
    // constructor adds them numbered 1 to 5.
    m_edits << box;
}

bool DesignerTopBar::eventFilter(QObject* watched, QEvent* event)
{
    // qobject_cast gives null for anything that is not a line edit, and null is never in m_edits,
    // so all other watched objects go straight to QFrame.
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!m_edits.contains(box))
        return QFrame::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // A number is replaced, not extended: the whole text is selected once the click that
        // brought the focus has placed the cursor.
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Select-all is handled here and consumed, so the key filter below never sees it.
        if (key->matches(QKeySequence::SelectAll)) {
            box->selectAll();
            return true;
        }
        // A key that fails the number check is swallowed, so the box never receives it.
        if (!isNumberBoxKey(key))
            return true;
    }
    return QFrame::eventFilter(watched, event);
}

void DesignerTopBar::showTemplateName(const QString& name)
{
    m_templateName->setText(name);
}

void DesignerTopBar::showFormat(const DesignItem& box)
{
    // The blockers keep setCurrentIndex and setEditText from emitting, so showing a box never
    // counts as a user choice.
    const QSignalBlocker familyBlock(m_family);
    const QSignalBlocker sizeBlock(m_size);
    m_shownFamily = box.font.family;
    // Sizes are shown as whole points; e.g. 10.5 is shown as 11.
    m_shownSize = QString::number(qRound(box.font.pointSize));
    // The list's current entry follows the text, so that leaving a chooser does not "activate"
    // the shown name again.
    m_family->setCurrentIndex(m_family->findText(m_shownFamily));
    m_family->setEditText(m_shownFamily);
    m_size->setCurrentIndex(m_size->findText(m_shownSize));
    m_size->setEditText(m_shownSize);
    // The six flags are listed in the same order as FrB1..FrB6.
    const ItemFormat format = ItemFormatRules::read(box);
    const bool down[] = {format.bold,      format.italic,      format.underline,
                         format.alignLeft, format.alignCenter, format.alignRight};
    for (int i = 0; i < 6; ++i)
        m_formatButtons.at(i)->setChecked(down[i]);
    m_printed->setChecked(format.printed);
    m_shrink->setChecked(format.shrinkToFit);
    // Edit5 carries the tab order as text, just as format() reads it back.
    edit(5)->setText(format.tabOrder);
}

ItemFormat DesignerTopBar::format() const
{
    ItemFormat format;
    format.bold = m_formatButtons.at(0)->isChecked();
    format.italic = m_formatButtons.at(1)->isChecked();
    format.underline = m_formatButtons.at(2)->isChecked();
    format.alignLeft = m_formatButtons.at(3)->isChecked();
    format.alignCenter = m_formatButtons.at(4)->isChecked();
    format.alignRight = m_formatButtons.at(5)->isChecked();
    format.printed = m_printed->isChecked();
    format.shrinkToFit = m_shrink->isChecked();
    format.tabOrder = edit(5)->text();
    return format;
}

void DesignerTopBar::clearFormat()
{
    const QSignalBlocker familyBlock(m_family);
    const QSignalBlocker sizeBlock(m_size);
    // With nothing remembered as shown, any text typed into an empty chooser counts as a change
    // when it is left.
    m_shownFamily.clear();
    m_shownSize.clear();
    m_family->setCurrentIndex(-1);
    m_family->setEditText(QString());
    m_size->setCurrentIndex(-1);
    m_size->setEditText(QString());
    for (QToolButton* button : std::as_const(m_formatButtons)) {
        // An exclusive group (the alignments) keeps its checked button unless told otherwise.
        QButtonGroup* group = button->group();
        // The group is made non-exclusive only while its button is unchecked, so all three
        // alignments can end up unchecked.
        if (group)
            group->setExclusive(false);
        button->setChecked(false);
        if (group)
            group->setExclusive(true);
    }
    m_printed->setChecked(false);
    m_shrink->setChecked(false);
    edit(5)->clear();
}

QList<QWidget*> DesignerTopBar::formatControls() const
{
    // The fifth spin button, the one of Edit5, is handled with the format controls and not with
    // the geometry ones.
    QList<QWidget*> controls{m_family, m_size, m_printed, m_shrink, edit(5), m_spins.value(4)};
    for (QToolButton* button : m_formatButtons)
        controls << button;
    return controls;
}

void DesignerTopBar::setFormatEnabled(bool enabled)
{
    for (QWidget* control : formatControls())
        control->setEnabled(enabled);
}

void DesignerTopBar::clearGeometry()
{
    // Only the geometry boxes are cleared; Edit5 belongs to the format controls and clearFormat
    // empties it.
    for (int number = 1; number <= 4; ++number)
        edit(number)->clear();
}

void DesignerTopBar::setGeometryEnabled(bool enabled)
{
    // The first four boxes and spins are the geometry ones; Edit5 and its spin are left to
    // setFormatEnabled.
    for (int i = 0; i < 4; ++i) {
        m_edits.at(i)->setEnabled(enabled);
        m_spins.at(i)->setEnabled(enabled);
    }
}

void DesignerTopBar::showGeometry(const QRect& box)
{
    // Edit1..Edit4 take the rectangle's left, top, width and height in that order.
    edit(1)->setText(QString::number(box.left()));
    edit(2)->setText(QString::number(box.top()));
    edit(3)->setText(QString::number(box.width()));
    edit(4)->setText(QString::number(box.height()));
}

void DesignerTopBar::setRecentFonts(const QStringList& fonts)
{
    // The list is rebuilt without signals, and the text shown before is put back; when that name
    // is no longer listed, findText gives -1 and no entry is selected.
    const QSignalBlocker block(m_family);
    const QString shown = m_family->currentText();
    m_family->clear();
    m_family->addItems(DesignerRules::fontChoices(fonts, QFontDatabase::families()));
    m_family->setCurrentIndex(m_family->findText(shown));
    m_family->setEditText(shown);
}

QString DesignerTopBar::familyText() const
{
    // Trimmed, so spaces typed around a family name do not count as a change in the
    // editingFinished check.
    return m_family->currentText().trimmed();
}

QString DesignerTopBar::sizeText() const
{
    return m_size->currentText();
}

} // namespace parvel
