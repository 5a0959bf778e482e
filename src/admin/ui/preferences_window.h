/*
 * Declares the fixed-size 用户配置 dialog. It owns a UserPreferences that reads and saves the two
 * values, and keeps pointers to its child widgets, which are parented to the dialog.
 */
#pragma once

#include "admin/user_preferences.h"

#include <QDialog>

class QLineEdit;
class QTabWidget;

namespace parvel {

class AppContext;
class ButtonPanel;
class HoverButton;
class WindowTitleLabel;

// "用户配置": the backup reminder days and the layout margin of the configuration string.
class PreferencesWindow : public QDialog
{
    Q_OBJECT

public:
    PreferencesWindow(AppContext& context, QWidget* parent);

    // The constructor passes these to setFixedSize, so the dialog cannot be resized.
    static constexpr int kClientWidth = 379;
    static constexpr int kClientHeight = 406;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void confirm();

    UserPreferences m_preferences;
    bool m_shown = false;
    WindowTitleLabel* m_title = nullptr;
    QTabWidget* m_pages = nullptr;
    QLineEdit* m_backupDays = nullptr;
    QLineEdit* m_margin = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
