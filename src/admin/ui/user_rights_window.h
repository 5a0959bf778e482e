#pragma once

#include "admin/user_rights_editor.h"

#include <QDialog>
#include <QPointer>

class QTabWidget;
class QTableView;

namespace parvel {

class AppContext;
class ButtonPanel;
class HoverButton;
class LoginUserModel;
class RightsGridModel;
class WindowTitleLabel;

// "用户权限": the login users with their level, and per user the rights of every catalogue row
// as check boxes on three tabs. Rights are kept in memory and written when the window closes;
// adding, deleting and password changes are written at once.
class UserRightsWindow : public QDialog
{
    Q_OBJECT

public:
    UserRightsWindow(AppContext& context, QWidget* parent);
    ~UserRightsWindow() override;

    // Makes a staff member a login user (增 加(Z) through the staff picker).
    void addLoginUser(const QString& kind, const QString& code);

    const UserRightsEditor& editor() const { return m_editor; }
    int selectedUser() const;
    void selectUser(int index);

    static constexpr int kDesignWidth = 780;
    static constexpr int kDesignHeight = 470;

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildGrids();
    void restoreLayout();
    void storeLayout();
    void fillUsers(int select);
    void showBlock(int tab);
    void refreshRights();
    void deleteUser();
    void changePassword();
    int currentTag() const;

    AppContext& m_context;
    UserRightsEditor m_editor;
    QPointer<QWidget> m_frame;
    bool m_shown = false;
    bool m_closed = false;

    WindowTitleLabel* m_title = nullptr;
    QTableView* m_users = nullptr;
    LoginUserModel* m_userModel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QTableView* m_rights = nullptr;
    RightsGridModel* m_rightsModel = nullptr;
    ButtonPanel* m_panel = nullptr;
    HoverButton* m_add = nullptr;
    HoverButton* m_delete = nullptr;
    HoverButton* m_password = nullptr;
    HoverButton* m_quit = nullptr;
};

} // namespace parvel
