#pragma once

#include "shell/app_context.h"

#include <QStringList>
#include <memory>

namespace parvel {

class MainWindow;

// Puts the program together: the splash, the frame with every window wired to its menu item,
// and the login that decides whether the run goes on.
class ParvelApplication
{
public:
    explicit ParvelApplication(const QStringList& arguments);
    ~ParvelApplication();

    // Shows the splash and the frame; the frame runs the login. Returns the exit code.
    int run();

    MainWindow* frame() const { return m_frame.get(); }
    AppContext& context() { return m_context; }

    // The program's look: the 宋体 of the forms mapped to an installed CJK font, and the
    // desk's date conventions.
    static void applyConventions();
    // Loads Qt's Chinese translations (qtbase_zh_CN) for Qt's own dialogs; false when they are
    // not installed (the dialogs then stay English).
    static bool installQtTranslations();

private:
    bool login();
    void wireMenu();

    AppContext m_context;
    std::unique_ptr<MainWindow> m_frame;
};

} // namespace parvel
