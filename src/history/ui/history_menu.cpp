#include "history/ui/history_menu.h"

#include "history/ui/history_window.h"
#include "shell/ui/main_window.h"

namespace parvel {

void wireHistoryWindows(MainWindow& frame, AppContext& context)
{
    frame.setOpener(QStringLiteral("KD2"), [&frame, &context] {
        auto* window = new HistoryWindow(context, &frame);
        window->open();
    });
}

} // namespace parvel
