#pragma once

#include <QString>

namespace parvel::batch_log {

// parvel-batch's terminal carries only its own Chinese messages. Qt's warnings and the details
// behind a message (driver texts, system errors) go to "parvel-batch.log" in the home instead.
// install() runs before the application object (whose own warnings are kept until the home is
// known); setHome() then names the folder, and the kept lines and all later ones are appended
// to the file there (nothing is written when nothing was logged; past 1 MB it starts again).
void install();
void setHome(const QString& homePath);

} // namespace parvel::batch_log
