/*
 * Builds the recognition dialog from two group boxes: a text box whose buttons fill nine result
 * boxes, and those result boxes with a list of place candidates and the paste buttons. Both
 * recognisers end in setFields, which writes a RecognizedAddress into the boxes by position and
 * shows the candidates; fields() reads the boxes back in the same order. The district table is
 * loaded into m_index at the first smart recognition and reused afterwards. Choosing recipient or
 * sender stores the boxes as an AddressPaste, emits it and accepts, so ask() returns a value only
 * after such a choice.
 */
#include "addressbook/ui/address_recognition_dialog.h"

#include "addressbook/positional_address_split.h"
#include "addressbook/smart_address_recognizer.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtDebug>

namespace parvel {
namespace {

constexpr int kWideButton = 95;

// Makes a fixed 95×23 button with auto-default off, so focusing it does not make it the button
// that Enter presses.
HoverButton* button(const QString& objectName, const QString& caption, QWidget* parent)
{
    auto* b = new HoverButton(objectName, caption, parent);
    b->setFixedSize(kWideButton, 23);
    b->setAutoDefault(false);
    return b;
}

} // namespace

AddressRecognitionDialog::AddressRecognitionDialog(const Database* main, QWidget* parent)
    : QDialog(parent), m_main(main)
{
    setObjectName(QStringLiteral("Fdzxb"));
    setWindowTitle(caption());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTextFrame(), 1);
    layout->addWidget(buildResultFrame());
    resize(scaleToScreen(560), scaleToScreen(520));
}

AddressRecognitionDialog::~AddressRecognitionDialog() = default;

QWidget* AddressRecognitionDialog::buildTextFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("需要识别的内容"), this);
    frame->setObjectName(QStringLiteral("GroupBox1"));
    m_memo = new QPlainTextEdit(frame);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    auto* hint = new QLabel(QStringLiteral("直接从网页复制即可,如果您复制的格式识别不了,请把内容发到邮箱:") +
                                supportMailbox(),
                            frame);
    hint->setObjectName(QStringLiteral("Label1"));
    hint->setWordWrap(true);
    auto* split = button(QStringLiteral("XPButton1"), QStringLiteral("识别以上内容"), frame);
    auto* pasteSplit = button(QStringLiteral("XPButton2"), QStringLiteral("粘贴并识别"), frame);
    auto* sample = button(QStringLiteral("XPButton3"), QStringLiteral("查看示例"), frame);
    auto* smart = button(QStringLiteral("SmartButton"), QStringLiteral("智能识别"), frame);
    auto* buttons = new QHBoxLayout;
    // The buttons are added in display order, which differs from the order they were created:
    // smart recognition comes third and the sample last.
    for (QWidget* b : {static_cast<QWidget*>(split), static_cast<QWidget*>(pasteSplit),
                       static_cast<QWidget*>(smart), static_cast<QWidget*>(sample)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_memo, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    connect(split, &QPushButton::clicked, this, &AddressRecognitionDialog::splitText);
    connect(pasteSplit, &QPushButton::clicked, this, &AddressRecognitionDialog::pasteAndSplit);
    connect(sample, &QPushButton::clicked, this, &AddressRecognitionDialog::showSample);
    connect(smart, &QPushButton::clicked, this, &AddressRecognitionDialog::recognizeSmartly);
    return frame;
}

QWidget* AddressRecognitionDialog::buildResultFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("识别内容如下"), this);
    frame->setObjectName(QStringLiteral("GroupBox2"));
    m_grid = new QGridLayout;
    const QStringList labels{QStringLiteral("单位名称"), QStringLiteral("联系人"), QStringLiteral("省份"),
                             QStringLiteral("市/县"),    QStringLiteral("区/镇"),  QStringLiteral("地址"),
                             QStringLiteral("手机"),     QStringLiteral("电话"),   QStringLiteral("邮编")};
    // Company and address take a whole line, the others two to a line; tab order is Edit1..Edit9.
    struct Cell
    {
        int row;
        int column;
        int span;
    };
    // Cell i places Edit(i+1). For example, {0,0,3} puts the company caption in column 0 and its
    // box across columns 1–3, and {1,2,1} puts the mobile box (Edit7) to the right of the contact
    // on row 1.
    const QList<Cell> cells{{0, 0, 3}, {1, 0, 1}, {2, 0, 1}, {2, 2, 1}, {3, 0, 1},
                            {4, 0, 3}, {1, 2, 1}, {3, 2, 1}, {5, 0, 1}};
    // labels and cells must have the same length and stay in the order that fields() and
    // pasteTexts() use.
    for (int i = 0; i < labels.size(); ++i)
        m_edits << addField(QStringLiteral("Edit%1").arg(i + 1), labels.at(i), cells.at(i).row,
                            cells.at(i).column, cells.at(i).span);
    // The tab order follows the edit number, not the grid position, so the mobile box comes after
    // the address box.
    for (int i = 1; i < m_edits.size(); ++i)
        setTabOrder(m_edits.at(i - 1), m_edits.at(i));
    m_candidates = new QComboBox(frame);
    m_candidates->setObjectName(QStringLiteral("RegionCandidates"));
    m_candidates->setToolTip(QStringLiteral("可能的省市区"));
    m_candidates->hide();
    // The candidate list shares row 5 with the post code box and sits to its right, in columns
    // 2–3.
    m_grid->addWidget(m_candidates, 5, 2, 1, 2);
    connect(m_candidates, &QComboBox::activated, this, &AddressRecognitionDialog::takeCandidate);

    // The bottom bar has no layout: its buttons are placed by hand in placeBottomButtons each time
    // eventFilter sees a resize.
    m_bottom = new QWidget(frame);
    m_bottom->setFixedHeight(27);
    m_bottom->installEventFilter(this);
    m_asRecipient = button(QStringLiteral("XPButton4"), QStringLiteral("粘贴为收件人"), m_bottom);
    m_asSender = button(QStringLiteral("XPButton5"), QStringLiteral("粘贴为发件人"), m_bottom);
    m_quit = new HoverButton(QStringLiteral("TC"), QStringLiteral("退 出(C)"), m_bottom);
    m_quit->setAutoDefault(false);
    connect(m_asRecipient, &QPushButton::clicked, this, [this] { choose(AddressPasteTarget::Recipient); });
    connect(m_asSender, &QPushButton::clicked, this, [this] { choose(AddressPasteTarget::Sender); });
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(frame);
    layout->addLayout(m_grid);
    layout->addWidget(m_bottom);
    return frame;
}

QLineEdit* AddressRecognitionDialog::addField(const QString& objectName, const QString& label, int row,
                                              int column, int span)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    auto* caption = new QLabel(label, this);
    caption->setBuddy(edit);
    m_grid->addWidget(caption, row, column);
    // The caption goes in `column` and the box starts at column+1 across `span` columns; the buddy
    // lets the caption's mnemonic focus the box.
    m_grid->addWidget(edit, row, column + 1, 1, span);
    return edit;
}

bool AddressRecognitionDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Other events and watched objects fall through to the base filter untouched.
    if (watched == m_bottom && event->type() == QEvent::Resize)
        placeBottomButtons();
    return QDialog::eventFilter(watched, event);
}

// Recipient at the left edge of the result frame, sender one pixel right of it, quit at the
// right edge less 91 design pixels.
void AddressRecognitionDialog::placeBottomButtons()
{
    m_asRecipient->move(0, 2);
    m_asSender->move(m_asRecipient->x() + m_asRecipient->width() + 1, 2);
    // Worked numbers: with 95-pixel buttons the sender sits at x 96, so quit can never go left of
    // 192; on a 500-pixel bar at scale 1 it lands at 409.
    m_quit->move(std::max(m_asSender->x() + m_asSender->width() + 1, m_bottom->width() - scaleToScreen(91)),
                 2);
}

RecognizedAddress AddressRecognitionDialog::fields() const
{
    RecognizedAddress r;
    // The targets follow Edit1..Edit9 and hold exactly nine entries, so m_edits must never hold
    // more than nine boxes.
    QString* targets[] = {&r.company, &r.name,   &r.province, &r.city,    &r.district,
                          &r.detail,  &r.mobile, &r.phone,    &r.postcode};
    for (int i = 0; i < m_edits.size(); ++i)
        *targets[i] = m_edits.at(i)->text();
    return r;
}

void AddressRecognitionDialog::setFields(const RecognizedAddress& fields)
{
    // pasteTexts must yield at least as many entries as there are boxes, in box order.
    const QStringList texts = fields.pasteTexts();
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits.at(i)->setText(texts.at(i));
    m_candidates->clear();
    m_candidates->addItems(fields.regionCandidates);
    // No item is preselected, so the combo shows the placeholder with the count; three candidates,
    // for example, show (3).
    m_candidates->setCurrentIndex(-1);
    m_candidates->setPlaceholderText(
        QStringLiteral("可能的省市区（%1）").arg(fields.regionCandidates.size()));
    m_candidates->setVisible(!fields.regionCandidates.isEmpty());
}

void AddressRecognitionDialog::splitText()
{
    // The boxes as they stand are passed to the positional split along with the memo text.
    setFields(splitAddressPositionally(m_memo->toPlainText(), fields()));
}

void AddressRecognitionDialog::pasteAndSplit()
{
    // Selecting all before pasting makes the clipboard replace the whole memo text instead of
    // being inserted into it.
    m_memo->selectAll();
    m_memo->paste();
    m_memo->setFocus();
    splitText();
}

void AddressRecognitionDialog::showSample()
{
    m_memo->setPlainText(positionalSampleText());
}

void AddressRecognitionDialog::recognizeSmartly()
{
    // The table is read only once. No database, or a load that throws, leaves an empty index in
    // m_index, and later clicks do not retry the load.
    if (!m_index) {
        try {
            m_index = m_main ? DistrictIndex::load(*m_main) : DistrictIndex();
        } catch (const std::exception& e) {
            qWarning() << "address recognition: places not read:" << e.what();
            m_index = DistrictIndex();
        }
    }
    RecognizedAddress r = SmartAddressRecognizer(*m_index).recognize(m_memo->toPlainText());
    // The company box is the user's unless the text names one.
    if (r.company.isEmpty())
        r.company = m_edits.at(0)->text();
    setFields(r);
}

void AddressRecognitionDialog::takeCandidate(int index)
{
    // The candidate text is split on single spaces into province, city and district. value() gives
    // an empty string for a missing part, so a two-part candidate clears the district box.
    const QStringList place = m_candidates->itemText(index).split(u' ');
    for (int i = 0; i < 3; ++i)
        m_edits.at(2 + i)->setText(place.value(i));
}

void AddressRecognitionDialog::choose(AddressPasteTarget target)
{
    // m_paste is set before the signal and accept(), so paste() already returns the choice inside
    // slots and after exec.
    m_paste = AddressPaste{target, fields().pasteTexts()};
    emit pasteRequested(target, m_paste->texts);
    accept();
}

std::optional<AddressPaste> AddressRecognitionDialog::ask(const Database* main, QWidget* parent)
{
    // Only choose() sets m_paste, so closing with quit or the window frame makes ask() return
    // nothing.
    AddressRecognitionDialog dialog(main, parent);
    dialog.exec();
    return dialog.paste();
}

} // namespace parvel
