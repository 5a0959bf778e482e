#include "history/ui/history_menu.h"

#include "history/ui/history_window.h"
#include "shell/ui/main_window.h"
#include "waybill/ui/waybill_menu.h"

namespace parvel {

void wireHistoryWindows(MainWindow& frame, AppContext& context)
{
    frame.setOpener(QStringLiteral("KD2"), [&frame, &context] {
        auto* window = new HistoryWindow(context, &frame);
        window->setWaybillOpener(
            [&frame, &context](int serial) { openSavedWaybill(frame, context, serial); });
        window->open();
    });
}

} // namespace parvel
