#pragma once

#include <QPushButton>

namespace parvel {

// A flat 71 × 23 button of the bottom panels: light blue at rest, strong blue under the mouse.
class HoverButton : public QPushButton
{
    Q_OBJECT

public:
    HoverButton(const QString& objectName, const QString& caption, QWidget* parent = nullptr);

    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_hovered = false;
};

} // namespace parvel
