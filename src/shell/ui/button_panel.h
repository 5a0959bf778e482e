#pragma once

#include <QFrame>
#include <QList>

namespace parvel {

class HoverButton;

// The 40-pixel bottom panel that holds a window's main buttons; moving the mouse over the
// panel itself puts every button back to its resting colour.
class ButtonPanel : public QFrame
{
    Q_OBJECT

public:
    explicit ButtonPanel(QWidget* parent = nullptr, const QString& objectName = QStringLiteral("DownPanel"));

    HoverButton* addButton(const QString& objectName, const QString& caption);
    // Puts `left` in a row from x = leftStart and `right` against the right edge, `margin` from
    // the edges, 1 pixel apart, at height y. The panel asks for the width both rows need, and
    // when it is narrower than leftStart wants the left row moves left: rows never overlap.
    void placeButtons(const QList<HoverButton*>& left, int leftStart, const QList<HoverButton*>& right, int y,
                      int margin);

    // Keeps these buttons at the right end, in this order and side by side: the first one
    // `inset` design pixels (scaled to the screen) from the right edge, at every size of the panel.
    void placeAtRight(const QList<HoverButton*>& buttons, int inset = kRightButtonsInset);

    static constexpr int kRightButtonsInset = 163;
    static constexpr int kButtonTop = 10;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeRightButtons();

    QList<HoverButton*> m_rightButtons;
    int m_rightInset = kRightButtonsInset;
};

} // namespace parvel
