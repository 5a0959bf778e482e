/*
 * Starts the desktop program: names the Qt application, then runs the program object until its
 * event loop ends.
 */
#include "app/ui/parvel_application.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Parvel"));
    QApplication::setOrganizationName(QStringLiteral("Parvel"));
    parvel::ParvelApplication parvel(QApplication::arguments());
    return parvel.run();
}
