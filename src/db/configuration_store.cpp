#include "db/configuration_store.h"

#include "db/database.h"

namespace parvel {

ConfigurationString loadConfigurationString(const Database& main)
{
    return ConfigurationString(main.scalar(QStringLiteral("SELECT Configured FROM CONF")).toString());
}

void saveConfigurationString(const Database& main, const ConfigurationString& configuration)
{
    main.exec(QStringLiteral("UPDATE CONF SET Configured=?"), {configuration.text()});
}

} // namespace parvel
