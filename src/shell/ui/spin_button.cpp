/*
 * Combines two auto-repeating arrow buttons into one widget and forwards their clicks as upClicked
 * and downClicked; resizeEvent keeps the buttons stacked to fill the widget.
 */
#include "shell/ui/spin_button.h"

#include <QToolButton>

namespace parvel {
namespace {

QToolButton* arrow(QWidget* parent, const QString& name, Qt::ArrowType type)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(type);
    // Holding an arrow repeats its clicks; with no focus, the neighbouring number box keeps the
    // keyboard.
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

SpinButton::SpinButton(const QString& objectName, QWidget* parent) : QWidget(parent)
{
    setObjectName(objectName);
    m_up = arrow(this, QStringLiteral("UpButton"), Qt::UpArrow);
    m_down = arrow(this, QStringLiteral("DownButton"), Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(m_down, &QToolButton::clicked, this, &SpinButton::downClicked);
    resize(20, 24);
}

void SpinButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    m_up->setGeometry(0, 0, width(), half);
    // The lower button takes the extra pixel of an odd height: 25 pixels give 12 up and 13 down.
    m_down->setGeometry(0, half, width(), height() - half);
}

} // namespace parvel
