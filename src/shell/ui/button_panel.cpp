#include "shell/ui/button_panel.h"

#include "common/delphi_color.h"
#include "shell/ui/hover_button.h"

namespace parvel {

ButtonPanel::ButtonPanel(QWidget* parent, const QString& objectName) : QFrame(parent)
{
    setObjectName(objectName);
    setFixedHeight(40);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, fromDelphiColor(colors::kButtonPanel));
    setPalette(pal);
    setMouseTracking(true);
}

HoverButton* ButtonPanel::addButton(const QString& objectName, const QString& caption)
{
    auto* button = new HoverButton(objectName, caption, this);
    button->move(0, 10);
    return button;
}

void ButtonPanel::mouseMoveEvent(QMouseEvent* event)
{
    for (HoverButton* button : findChildren<HoverButton*>())
        button->setHovered(false);
    QFrame::mouseMoveEvent(event);
}

} // namespace parvel
