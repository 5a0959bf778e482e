/*
 * Lays out flat, text-only buttons in a horizontal row that ends in a stretch.
 */
#include "shell/ui/tool_bar.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace parvel {

ToolBar::ToolBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolBar1"));
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_layout->setSpacing(2);
    // The trailing stretch keeps the buttons packed to the left.
    m_layout->addStretch();
}

QToolButton* ToolBar::addTool(const QString& objectName, const QString& caption)
{
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setMinimumSize(64, 28);
    // Each button is inserted before the stretch, so it lands to the right of the previous ones
    // and the stretch stays last.
    m_layout->insertWidget(m_layout->count() - 1, button);
    return button;
}

} // namespace parvel
