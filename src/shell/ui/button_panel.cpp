/*
 * A fixed-height, coloured bottom frame that creates hover buttons and lays them out. A new button
 * is parked at x 0 until one of the placing methods moves it. placeAtRight remembers a right-hand
 * row and its inset and places it again on every resize. placeButtons lays out a left and a right
 * row once per call and sets the panel's minimum width to what both rows need. Mouse movement over
 * the panel itself clears the hover state of every child button.
 */
#include "shell/ui/button_panel.h"

#include "common/delphi_color.h"
#include "shell/ui/hover_button.h"
#include "shell/ui/screen_scale.h"

namespace parvel {

ButtonPanel::ButtonPanel(QWidget* parent, const QString& objectName) : QFrame(parent)
{
    setObjectName(objectName);
    setFixedHeight(40);
    // Without autofill the Window colour set below would not be painted.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromDelphiColor(colors::kButtonPanel));
    setPalette(pal);
    // Without tracking, move events arrive only while a mouse button is held, so hover would not
    // clear as the pointer leaves a button.
    setMouseTracking(true);
}

HoverButton* ButtonPanel::addButton(const QString& objectName, const QString& caption)
{
    auto* button = new HoverButton(objectName, caption, this);
    button->move(0, kButtonTop);
    return button;
}

void ButtonPanel::placeAtRight(const QList<HoverButton*>& buttons, int inset)
{
    m_rightButtons = buttons;
    m_rightInset = inset;
    placeRightButtons();
}

void ButtonPanel::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeRightButtons();
}

void ButtonPanel::placeRightButtons()
{
    // The first button starts `inset` scaled pixels from the right edge and the rest follow to its
    // right, 1 pixel apart, so the inset has to cover the whole row for it to fit.
    int x = width() - scaleToScreen(m_rightInset);
    for (HoverButton* button : m_rightButtons) {
        button->move(x, kButtonTop);
        x += button->width() + 1;
    }
}

namespace {

int rowWidth(const QList<HoverButton*>& row)
{
    int width = 0;
    for (const HoverButton* button : row)
        width += button->width() + 1;
    // Button widths plus one pixel between neighbours: two buttons of 75 give 151; an empty row
    // gives 0.
    return qMax(0, width - 1);
}

} // namespace

void ButtonPanel::placeButtons(const QList<HoverButton*>& left, int leftStart,
                               const QList<HoverButton*>& right, int y, int margin)
{
    const int leftWidth = rowWidth(left);
    const int rightWidth = rowWidth(right);
    // A gap is kept only when both rows have buttons.
    const int gap = left.isEmpty() || right.isEmpty() ? 0 : margin;
    const int needed = margin + leftWidth + gap + rightWidth + margin;
    // The minimum width is set only when it changes.
    if (minimumWidth() != needed)
        setMinimumWidth(needed);
    // Example: width 400, margin 10, both rows 151 and gap 10 give min(leftStart 120, 78) = 78, so
    // the left row slides left but never past the margin.
    int x = qMax(margin, qMin(leftStart, width() - margin - rightWidth - gap - leftWidth));
    for (HoverButton* button : left) {
        button->move(x, y);
        x += button->width() + 1;
    }
    // The right row sits against the right margin, but never closer than the gap to the end of the
    // left row.
    x = qMax(x + gap, width() - margin - rightWidth);
    for (HoverButton* button : right) {
        button->move(x, y);
        x += button->width() + 1;
    }
}

void ButtonPanel::mouseMoveEvent(QMouseEvent* event)
{
    // Events over a button go to the button, so this runs only when the pointer is on the panel's
    // own background.
    for (HoverButton* button : findChildren<HoverButton*>())
        button->setHovered(false);
    QFrame::mouseMoveEvent(event);
}

} // namespace parvel
