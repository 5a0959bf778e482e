/*
 * Turns off the Chromium sandbox through the environment, only for the root user and only when no
 * flag already does.
 */
#include "history/ui/web_engine_setup.h"

#include <QByteArray>
#include <QtGlobal>
#include <unistd.h>

namespace parvel {

void prepareWebEngine()
{
    if (geteuid() != 0)
        return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--no-sandbox"))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
}

} // namespace parvel
