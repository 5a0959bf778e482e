#pragma once

#include "common/configuration_string.h"

namespace parvel {

class Database;

// Reads and rewrites CONF.Configured, the one-row settings text of the main database.
ConfigurationString loadConfigurationString(const Database& main);
void saveConfigurationString(const Database& main, const ConfigurationString& configuration);

} // namespace parvel
