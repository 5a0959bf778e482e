/*
 * Builds the waybill search form and turns its controls into a HistoryFilter. The constructor lays
 * out six text rows from addTextRow(), the template list, a date range with calendar pop-ups from
 * datePicker(), and the sign state. readConditions() reads the controls into a filter, and
 * confirm() stores the filter in m_filter and accepts only when that read succeeds. A text row's
 * matching mode lives only in its toggle's text, which readConditions() compares with the two
 * words.
 */
#include "history/ui/waybill_search_dialog.h"

#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/shortcut.h"
#include "shell/ui/tip_window.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace parvel {
namespace {

const QString kContains = QStringLiteral("包含");
const QString kEquals = QStringLiteral("等于");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

} // namespace

WaybillSearchDialog::WaybillSearchDialog(const QStringList& templateNames, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Fkdcz"));
    setWindowTitle(QStringLiteral("快递查找"));
    auto* grid = new QGridLayout;
    addTextRow(1, QStringLiteral("收件人"), QStringLiteral("DW1"));
    addTextRow(2, QStringLiteral("寄件人"), QStringLiteral("ZY1"));
    addTextRow(3, QStringLiteral("收件公司"), QStringLiteral("DW2"));
    addTextRow(4, QStringLiteral("寄件公司"), QStringLiteral("ZY2"));
    addTextRow(5, QStringLiteral("收件电话"), QStringLiteral("DW10"));
    addTextRow(6, QStringLiteral("快递单号"), QStringLiteral("QT4"));
    // Grid rows 0 to 5 follow the order of m_texts. Each label comes back from the "label"
    // property that addTextRow() put on the edit.
    for (int row = 0; row < m_texts.size(); ++row) {
        const TextField& text = m_texts.at(row);
        grid->addWidget(new QLabel(text.edit->property("label").toString(), this), row, 0);
        grid->addWidget(text.edit, row, 1, 1, 3);
        grid->addWidget(text.toggle, row, 4);
    }
    m_template = new QComboBox(this);
    m_template->setObjectName(QStringLiteral("ComboBox1"));
    // The leading empty item is the starting choice and the one clearConditions() returns to;
    // readConditions() then passes an empty template name.
    m_template->addItem(QString());
    m_template->addItems(templateNames);
    grid->addWidget(new QLabel(QStringLiteral("单据类型"), this), 6, 0);
    grid->addWidget(m_template, 6, 1, 1, 3);

    m_from = new QLineEdit(this);
    m_from->setObjectName(QStringLiteral("Edit7"));
    m_to = new QLineEdit(this);
    m_to->setObjectName(QStringLiteral("Edit8"));
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_from);
    dates->addWidget(datePicker(QStringLiteral("DateTimePicker1"), m_from));
    dates->addWidget(new QLabel(QStringLiteral("至"), this));
    dates->addWidget(m_to);
    dates->addWidget(datePicker(QStringLiteral("DateTimePicker2"), m_to));
    grid->addWidget(new QLabel(QStringLiteral("制单日期"), this), 7, 0);
    grid->addLayout(dates, 7, 1, 1, 4);

    m_sign = new QComboBox(this);
    m_sign->setObjectName(QStringLiteral("ComboBox2"));
    // Index 0 (empty) leaves the sign state unset, 1 asks for unsigned and 2 for signed waybills.
    m_sign->addItems({QString(), QStringLiteral("未签收"), QStringLiteral("已签收")});
    // A fixed "等于" label for the sign row; unlike the text toggles, nothing is connected to it.
    auto* signLabel = new QToolButton(this);
    signLabel->setObjectName(QStringLiteral("SpeedButton7"));
    signLabel->setText(kEquals);
    signLabel->setAutoRaise(true);
    grid->addWidget(new QLabel(QStringLiteral("已签收"), this), 8, 0);
    grid->addWidget(m_sign, 8, 1, 1, 3);
    grid->addWidget(signLabel, 8, 4);

    auto* panel = new ButtonPanel(this);
    HoverButton* confirmButton = panel->addButton(QStringLiteral("QD"), QStringLiteral("确定(S)"));
    HoverButton* clearButton = panel->addButton(QStringLiteral("QC"), QStringLiteral("清除(C)"));
    HoverButton* quitButton = panel->addButton(QStringLiteral("TC"), QStringLiteral("退出(Q)"));
    panel->placeAtRight({confirmButton, clearButton, quitButton}, 250);
    // Turned off so that no focused panel button takes Enter as the dialog's default action;
    // confirming goes through the button or Ctrl+S.
    for (HoverButton* button : {confirmButton, clearButton, quitButton})
        button->setAutoDefault(false);
    connect(confirmButton, &QPushButton::clicked, this, &WaybillSearchDialog::confirm);
    connect(clearButton, &QPushButton::clicked, this, &WaybillSearchDialog::clearConditions);
    connect(quitButton, &QPushButton::clicked, this, &QDialog::reject);
    onShortcut(this, QKeySequence(QStringLiteral("Ctrl+S")), &WaybillSearchDialog::confirm);
    onShortcut(this, QKeySequence(QStringLiteral("Ctrl+Q")), &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 12, 0, 0);
    auto* fields = new QWidget(this);
    fields->setLayout(grid);
    grid->setContentsMargins(16, 0, 16, 8);
    layout->addWidget(fields);
    layout->addWidget(panel);
    resize(420, sizeHint().height());
}

void WaybillSearchDialog::addTextRow(int number, const QString& label, const QString& field)
{
    auto* edit = new QLineEdit(this);
    // The number only names the widgets (Edit1, SpeedButton1 and so on); the grid row comes from
    // the list order.
    edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    edit->setProperty("label", label);
    auto* toggle = new QToolButton(this);
    toggle->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    toggle->setText(kContains);
    toggle->setMinimumWidth(48);
    // Each click flips the text between the two words, and that text alone is the row's matching
    // mode.
    connect(toggle, &QToolButton::clicked, toggle,
            [toggle] { toggle->setText(toggle->text() == kContains ? kEquals : kContains); });
    m_texts << TextField{edit, toggle, field};
}

QToolButton* WaybillSearchDialog::datePicker(const QString& name, QLineEdit* target)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(QStringLiteral("▼"));
    // InstantPopup opens the menu on any click; the style sheet hides the menu arrow, since the
    // button shows its own.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    auto* menu = new QMenu(button);
    auto* calendar = new QCalendarWidget(menu);
    calendar->setObjectName(name + QStringLiteral("Calendar"));
    calendar->setLocale(QLocale(QLocale::Chinese, QLocale::China));
    auto* holder = new QWidgetAction(menu);
    holder->setDefaultWidget(calendar);
    menu->addAction(holder);
    button->setMenu(menu);
    // Each time the menu opens, the calendar selects the edit's date if it parses as yyyy-MM-dd,
    // otherwise today.
    connect(menu, &QMenu::aboutToShow, calendar, [calendar, target] {
        const QDate shown = QDate::fromString(target->text().trimmed(), kDateFormat);
        calendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    });
    // A clicked date is written back in the same format and the menu closes.
    connect(calendar, &QCalendarWidget::clicked, menu, [menu, target](const QDate& date) {
        target->setText(date.toString(kDateFormat));
        menu->close();
    });
    return button;
}

bool WaybillSearchDialog::readConditions(HistoryFilter* filter) const
{
    // Built in a local filter and copied out only at the end, so a failed read leaves *filter
    // unchanged.
    HistoryFilter result;
    for (const TextField& text : m_texts)
        result.addText(text.field, text.edit->text(),
                       text.toggle->text() == kEquals ? HistoryFilter::Match::Equals
                                                      : HistoryFilter::Match::Contains);
    result.templateName = m_template->currentText();
    const QString from = m_from->text().trimmed();
    const QString to = m_to->text().trimmed();
    // The range is read only when both ends hold text, and a single end is ignored. Text not in
    // yyyy-MM-dd form parses to an invalid QDate, which hasDateRange() then judges.
    if (!from.isEmpty() && !to.isEmpty()) {
        result.from = QDate::fromString(from, kDateFormat);
        result.to = QDate::fromString(to, kDateFormat);
        if (!result.hasDateRange()) {
            showTip(TipKind::Asterisk, QStringLiteral("【制单日期】应为yyyy-mm-dd格式的日期"));
            return false;
        }
    }
    if (m_sign->currentIndex() == 1)
        result.sign = HistoryFilter::SignState::Unsigned;
    else if (m_sign->currentIndex() == 2)
        result.sign = HistoryFilter::SignState::Signed;
    *filter = result;
    return true;
}

void WaybillSearchDialog::clearConditions()
{
    // The toggles keep their contains or equals choice; only the texts, dates and lists are reset.
    for (const TextField& text : std::as_const(m_texts))
        text.edit->clear();
    m_from->clear();
    m_to->clear();
    m_template->setCurrentIndex(0);
    m_sign->setCurrentIndex(0);
}

void WaybillSearchDialog::confirm()
{
    // m_filter changes only on a successful read, and after a date message the dialog stays open.
    if (readConditions(&m_filter))
        accept();
}

} // namespace parvel
