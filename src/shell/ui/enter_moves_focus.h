#pragma once

#include <QObject>

namespace parvel {

// Most windows of the desk move to the next field on Enter, as the forms did; the key still
// reaches the control. Installed by windows that want it (the frame, the navigation window,
// the login and a few dialogs do not).
class EnterMovesFocus : public QObject
{
    Q_OBJECT

public:
    explicit EnterMovesFocus(QWidget* window);

    // True for a single-line edit box, a combo box or a date picker.
    static bool isTextControl(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void focusNextAfter(QWidget* from);

    QWidget* m_window;
};

} // namespace parvel
