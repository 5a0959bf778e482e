/*
 * Declares the password-change dialog. It holds the application context and the child widgets it
 * lays out in resizeEvent, and its private confirm() reacts to the outcome of the check.
 */
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;

namespace parvel {

class AppContext;
class ButtonPanel;
class HoverButton;
class WindowTitleLabel;

// "修改密码": the logged-in user changes their own password.
class ChangePasswordWindow : public QDialog
{
    Q_OBJECT

public:
    ChangePasswordWindow(AppContext& context, QWidget* parent);

    // The fixed client size that the constructor sets.
    static constexpr int kClientWidth = 379;
    static constexpr int kClientHeight = 270;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void confirm();

    AppContext& m_context;
    WindowTitleLabel* m_title = nullptr;
    QGroupBox* m_group = nullptr;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_confirmation = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
