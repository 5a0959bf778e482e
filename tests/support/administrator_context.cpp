/*
 * Builds a test AppContext for the administrator by opening the home's databases through a
 * DataModule given addDemoTemplate, then loading settings and adopting the data. The user name and
 * full rights are set last.
 */
#include "administrator_context.h"

#include "common/connect_ini.h"
#include "db/configuration_store.h"
#include "db/data_module.h"
#include "shell/permission_string.h"
#include "waybill/demo_template.h"

namespace parvel::test {

std::unique_ptr<AppContext> administratorContext(const AppHome& home)
{
    auto data = std::make_unique<DataModule>(home, ConnectIni::read(home.connectIni(), home.dataDir()),
                                             &addDemoTemplate);
    if (!data->open())
        return nullptr;
    auto context = std::make_unique<AppContext>();
    context->setHome(home);
    // The settings text is read through data before adoptData moves it into the context.
    context->configuration() = loadConfigurationString(data->main());
    context->adoptData(std::move(data));
    context->setCurrentUser(QStringLiteral("00000"), QStringLiteral("管理员"));
    context->setPermissions(administratorPermissions());
    return context;
}

} // namespace parvel::test
