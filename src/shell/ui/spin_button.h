#pragma once

#include <QWidget>

class QToolButton;

namespace parvel {

// Two small stacked arrow buttons beside a number box, as the size boxes of the template
// dialog have them. The window decides what each arrow does.
class SpinButton : public QWidget
{
    Q_OBJECT

public:
    SpinButton(const QString& objectName, QWidget* parent);

    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClicked();
    void downClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
};

} // namespace parvel
