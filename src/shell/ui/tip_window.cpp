/*
 * Runs the program's single modal message window. instance creates it lazily on the active window.
 * ask fills the hidden kind label and the text label, shows the picture and buttons the kind calls
 * for, sizes and centres the window, and runs exec. askToSave relabels the buttons and shows the
 * third one for the duration of one ask, then restores them. layoutContent and resizeEvent both
 * end in layoutButtons, which centres whichever buttons are visible at the bottom.
 */
#include "shell/ui/tip_window.h"

#include "shell/tip_text.h"
#include "shell/ui/button_panel.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"
#include "shell/ui/shortcut.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStyle>

namespace parvel {
namespace {

constexpr int kClientWidth = 358;
constexpr int kClientHeight = 120;
// The result code of 不保存, distinct from QDialog's Rejected (0) and Accepted (1).
constexpr int kDiscarded = 2;
const QString kConfirmCaption = QStringLiteral("确认(D)");
const QString kCancelCaption = QStringLiteral("退出(Q)");

QLabel* picture(QWidget* parent, const QString& name, QStyle::StandardPixmap which)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Icons come from the current style at 40 × 40 and sit in the top-left slot beside the text.
    label->setPixmap(parent->style()->standardIcon(which).pixmap(40, 40));
    label->setGeometry(8, 10, 40, 40);
    return label;
}

} // namespace

TipWindow::TipWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Ftishi"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    setModal(true);

    m_kind = new QLabel(this);
    m_kind->setObjectName(QStringLiteral("LeiXing"));
    // The kind label is never shown; it only holds the kind so that kind() can return it.
    m_kind->hide();
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("NeiRong"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    m_text->setFont(font);
    // Plain text format, so any markup in a message is shown literally.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_infoPicture = picture(this, QStringLiteral("Image1"), QStyle::SP_MessageBoxInformation);
    m_questionPicture = picture(this, QStringLiteral("Image2"), QStyle::SP_MessageBoxQuestion);

    m_panel = new ButtonPanel(this);
    m_confirm = m_panel->addButton(QStringLiteral("QD"), kConfirmCaption);
    m_cancel = m_panel->addButton(QStringLiteral("TC"), kCancelCaption);
    m_discard = m_panel->addButton(QStringLiteral("BC"), QStringLiteral("不保存"));
    // The third button exists from the start but stays hidden except during askToSave.
    m_discard->hide();
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_discard, &QPushButton::clicked, this, [this] { done(kDiscarded); });
    auto* confirmKey = new QShortcut(QKeySequence(QStringLiteral("Ctrl+D")), this);
    connect(confirmKey, &QShortcut::activated, this, [this] {
        // Ctrl+D accepts only while 确认 is showing, so a plain message cannot be confirmed with the
        // key.
        if (m_confirm->isVisible())
            accept();
    });
    // Ctrl+Q rejects for every kind, even when the cancel button is hidden.
    onShortcut(this, QStringLiteral("Ctrl+Q"), &QDialog::reject);
    setFixedSize(kClientWidth, kClientHeight);
}

TipWindow* TipWindow::instance()
{
    static QPointer<TipWindow> window;
    // QPointer becomes null if the window is destroyed, for example together with its parent, and
    // the next call then creates a new window.
    if (!window)
        window = new TipWindow(QApplication::activeWindow());
    return window;
}

bool TipWindow::ask(const QString& kind, const QString& text)
{
    m_kind->setText(kind);
    // The label breaks on "\n"; the byte positions were counted with the "\r\n" pairs.
    m_text->setText(breakTipText(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    applyKind(kind);
    layoutContent();
    // The window is centred over the active window but never over itself; with no active window it
    // keeps its old position.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != this) {
        move(owner->geometry().center() - rect().center());
    }
    // Hover states left over from the previous message are cleared before the window is shown.
    m_confirm->setHovered(false);
    m_cancel->setHovered(false);
    m_discard->setHovered(false);
    // isVisibleTo is used because the dialog itself is still hidden at this point, so isVisible
    // would be false.
    if (m_confirm->isVisibleTo(this))
        m_confirm->setFocus();
    return exec() == QDialog::Accepted;
}

TipWindow::SaveChoice TipWindow::askToSave(const QString& text)
{
    m_confirm->setText(QStringLiteral("保存"));
    m_cancel->setText(QStringLiteral("取消"));
    m_discard->show();
    const bool saved = ask(QStringLiteral("Question"), text);
    // result() is read before the captions are restored. It is kDiscarded after 不保存, and Rejected
    // after 取消, Ctrl+Q or the close box.
    const int answer = result();
    m_confirm->setText(kConfirmCaption);
    m_cancel->setText(kCancelCaption);
    m_discard->hide();
    if (saved)
        return SaveChoice::Save;
    // The close box, 取消 and Ctrl+Q all count as Cancel.
    return answer == kDiscarded ? SaveChoice::Discard : SaveChoice::Cancel;
}

QString TipWindow::kind() const
{
    return m_kind->text();
}

QString TipWindow::text() const
{
    return m_text->text();
}

void TipWindow::applyKind(const QString& kind)
{
    // The comparison ignores case, so "question" also selects the question layout; an empty or
    // unknown kind hides both pictures and both buttons.
    const bool asterisk = kind.compare(QLatin1String("Asterisk"), Qt::CaseInsensitive) == 0;
    const bool question = kind.compare(QLatin1String("Question"), Qt::CaseInsensitive) == 0;
    m_infoPicture->setVisible(asterisk);
    m_questionPicture->setVisible(question);
    m_confirm->setVisible(asterisk || question);
    m_cancel->setVisible(question);
}

void TipWindow::layoutContent()
{
    m_text->adjustSize();
    m_text->move(58, 20);
    // Four lines of text need more than the designed height: grow rather than clip.
    const int height = qMax(kClientHeight, m_text->y() + m_text->height() + 10 + m_panel->height());
    // The width grows the same way once the text plus its 12-pixel right margin passes 358.
    setFixedSize(qMax(kClientWidth, m_text->x() + m_text->width() + 12), height);
    // The size often stays the same from one message to the next (no resize event) while the
    // buttons shown change with the kind: place them every time.
    layoutButtons();
}

void TipWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutButtons();
}

void TipWindow::layoutButtons()
{
    m_panel->setGeometry(0, height() - m_panel->height(), width(), m_panel->height());
    // Half the width, rounded up, is the centre line for the buttons.
    const int half = (width() + 1) / 2;
    if (m_discard->isVisibleTo(this)) {
        // With three buttons, 不保存 is centred, 保存 sits to its left and 取消 to its right, each 1
        // pixel apart.
        m_discard->move(half - m_discard->width() / 2, 10);
        m_confirm->move(m_discard->x() - m_confirm->width() - 1, 10);
        m_cancel->move(m_discard->x() + m_discard->width() + 1, 10);
    } else if (m_cancel->isVisibleTo(this)) {
        // With two buttons, confirm starts 72 scaled pixels left of the centre and cancel follows
        // 1 pixel after it.
        m_confirm->move(half - scaleToScreen(72), 10);
        m_cancel->move(m_confirm->x() + m_confirm->width() + 1, 10);
    } else {
        // With one button, its left edge is 36 scaled pixels before the centre.
        m_confirm->move(half - scaleToScreen(36), 10);
    }
}

QString tipKindName(TipKind kind)
{
    switch (kind) {
    case TipKind::Asterisk:
        return QStringLiteral("Asterisk");
    case TipKind::Question:
        return QStringLiteral("Question");
    case TipKind::Plain:
        break;
    }
    // Plain maps to the empty name, which applyKind treats as no picture and no buttons.
    return {};
}

bool showTip(TipKind kind, const QString& text)
{
    // Every message reuses the shared instance.
    return TipWindow::instance()->ask(tipKindName(kind), text);
}

TipWindow::SaveChoice showSaveQuestion(const QString& text)
{
    return TipWindow::instance()->askToSave(text);
}

} // namespace parvel
