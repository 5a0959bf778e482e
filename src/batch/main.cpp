#include "batch/address_command.h"
#include "batch/batch_log.h"
#include "batch/batch_program.h"
#include "batch/import_command.h"
#include "batch/sheet_command.h"
#include "batch/waybill_command.h"
#include "report/report_fonts.h"

#include <QGuiApplication>
#include <QLocale>

int main(int argc, char* argv[])
{
    // Fonts need a GUI application; without a display it runs on the offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings (a missing runtime folder, a painter that cannot start) go to the log.
    parvel::batch_log::install();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Parvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Parvel"));
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    parvel::installFontSubstitutions();

    parvel::BatchProgram program;
    program.add(std::make_unique<parvel::WaybillCommand>());
    program.add(std::make_unique<parvel::AddressCommand>());
    program.add(std::make_unique<parvel::SheetCommand>());
    program.add(std::make_unique<parvel::ImportCommand>());
    return program.run(QGuiApplication::arguments().mid(1));
}
