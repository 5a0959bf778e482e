#include "db/configuration_store.h"

#include "db/database.h"

namespace parvel {

ConfigurationString loadConfigurationString(const Database& main)
{
    return ConfigurationString(main.scalar(QStringLiteral("SELECT Configured FROM CONF")).toString());
}

void saveConfigurationString(const Database& main, const ConfigurationString& configuration)
{
    const QString sql = QStringLiteral("UPDATE CONF SET Configured=?");
    // The settings row is the whole point: a database without it has saved nothing.
    if (main.exec(sql, {configuration.text()}) == 0)
        throw SqlError(sql, QStringLiteral("CONF has no row"));
}

} // namespace parvel
