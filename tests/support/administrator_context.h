#pragma once

#include "common/app_home.h"
#include "shell/app_context.h"

#include <memory>

namespace parvel::test {

// A run logged in as the administrator on `home` (created and seeded like a first start):
// both databases open, the settings text loaded, every right. Null when the databases fail.
std::unique_ptr<AppContext> administratorContext(const AppHome& home);

} // namespace parvel::test
