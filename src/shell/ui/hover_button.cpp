/*
 * A fixed-size push button whose colours switch through a rebuilt style sheet. The enter and leave
 * events call setHovered, which records the state and swaps the background and text colours.
 */
#include "shell/ui/hover_button.h"

#include "common/delphi_color.h"

namespace parvel {

HoverButton::HoverButton(const QString& objectName, const QString& caption, QWidget* parent)
    : QPushButton(caption, parent)
{
    setObjectName(objectName);
    setFixedSize(71, 23);
    setFocusPolicy(Qt::StrongFocus);
    setHovered(false);
}

void HoverButton::setHovered(bool hovered)
{
    m_hovered = hovered;
    // The colour constants pass through fromDelphiColor and enter the sheet as #rrggbb through
    // QColor::name().
    const QColor color = fromDelphiColor(hovered ? colors::kButtonHover : colors::kButton);
    const QString text = hovered ? QStringLiteral("white") : QStringLiteral("black");
    setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid #7a9cc8; }"
                                 "QPushButton:focus { border: 1px solid #1d4f91; }"
                                 "QPushButton:disabled { color: #909090; }")
                      .arg(color.name(), text));
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    // The base handlers still run after the sheet changes.
    QPushButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    setHovered(false);
    QPushButton::leaveEvent(event);
}

} // namespace parvel
