#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;

namespace parvel {

class AppContext;
class ButtonPanel;
class HoverButton;
class LoginService;

// The login window, shown modally by the frame before anything else. On show it reads
// connect.ini, sets the frame's caption, opens the databases and lists the users; 确定 checks
// the password and sets up the login state in the context. exec() gives Accepted only after a
// successful login; anything else ends the program.
class LoginWindow : public QDialog
{
    Q_OBJECT

public:
    LoginWindow(AppContext& context, QWidget* frame);
    ~LoginWindow() override;

    static QString designCaption();
    // What a database newer than the program leads to before the login ends (the version
    // window, where a newer release can be fetched).
    void setVersionWindow(std::function<void(QWidget* parent)> open) { m_versionWindow = std::move(open); }
    void setBannerTimeout(int milliseconds) { m_bannerTimeoutMs = milliseconds; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void centreOnFrame();
    void loadBanner();
    bool prepare();
    bool openDatabases();
    void confirm();
    int chosenEntry() const;

    AppContext& m_context;
    QPointer<QWidget> m_frame;
    std::unique_ptr<LoginService> m_service;
    std::function<void(QWidget*)> m_versionWindow;
    int m_bannerTimeoutMs = -1;
    bool m_prepared = false;

    QLabel* m_banner = nullptr;
    QStackedWidget* m_pages = nullptr;
    QComboBox* m_users = nullptr;
    QLineEdit* m_password = nullptr;
    QProgressBar* m_progress = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_confirm = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
