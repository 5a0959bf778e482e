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

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace parvel
