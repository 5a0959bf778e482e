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
