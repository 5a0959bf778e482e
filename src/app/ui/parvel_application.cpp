#include "app/ui/parvel_application.h"

#include "addressbook/ui/address_book_menu.h"
#include "admin/current_user.h"
#include "admin/ui/change_password_window.h"
#include "admin/ui/login_window.h"
#include "admin/ui/preferences_window.h"
#include "admin/ui/user_rights_window.h"
#include "history/ui/history_menu.h"
#include "report/report_fonts.h"
#include "shell/permission_string.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_pictures.h"
#include "shell/ui/splash_window.h"
#include "waybill/demo_template.h"
#include "waybill/ui/template_menu.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QtDebug>

namespace parvel {

ParvelApplication::ParvelApplication(const QStringList& arguments)
{
    m_context.setHome(AppHome::fromProcess(arguments));
    // A new desk can print a waybill at once: its new database gets the demo template.
    m_context.setNewMainSeed(&addDemoTemplate);
}

ParvelApplication::~ParvelApplication() = default;

void ParvelApplication::applyConventions()
{
    // The forms were designed in 宋体 and 黑体: the same installed faces on screen and on paper.
    installFontSubstitutions();
    QFont base(QStringLiteral("Noto Sans CJK SC"));
    base.setPixelSize(12);
    QApplication::setFont(base);
    // Dates "yyyy-MM-dd", times "HH:mm:ss", 上午/下午: the Chinese conventions of the desk.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installQtTranslations();
    QApplication::setWindowIcon(ProgramPictures::navigationIcon(2));
}

bool ParvelApplication::installQtTranslations()
{
    // Qt's own windows (open and save dialogs, standard buttons, the edit menus) speak Chinese
    // through the translations Qt ships; without them they stay English. Installed once.
    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qWarning() << "Qt's Chinese translations not found in"
                   << QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

int ParvelApplication::run()
{
    applyConventions();
    {
        SplashWindow splash(m_context.home());
        splash.showForAMoment();
    }
    m_frame = std::make_unique<MainWindow>(m_context);
    m_frame->setLoginProcedure([this] { return login(); });
    wireMenu();
    m_frame->show();
    return QApplication::exec();
}

bool ParvelApplication::login()
{
    LoginWindow window(m_context, m_frame.get());
    if (window.exec() != QDialog::Accepted)
        return false;
    m_frame->setStatusText(0, statusUserText(m_context.currentUserName(), m_context.currentUserCode()));
    m_frame->applyLoginState(hiddenMenuItems(m_context.permissions()));
    return true;
}

void ParvelApplication::wireMenu()
{
    MainWindow* frame = m_frame.get();
    wireAddressBookWindows(*frame, m_context);
    wireTemplateWindows(*frame, m_context);
    wireHistoryWindows(*frame, m_context);
    frame->setOpener(QStringLiteral("XT1"), [this, frame] {
        PreferencesWindow window(m_context, frame);
        window.exec();
    });
    frame->setOpener(QStringLiteral("XT2"), [this, frame] {
        UserRightsWindow window(m_context, frame);
        window.exec();
    });
    frame->setOpener(QStringLiteral("XT9"), [this, frame] {
        ChangePasswordWindow window(m_context, frame);
        window.exec();
    });
}

} // namespace parvel
