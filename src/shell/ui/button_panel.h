#pragma once

#include <QFrame>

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

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace parvel
