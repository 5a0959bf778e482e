/*
 * Opens waybill entry windows from the main frame. The KD1 opener builds a new-waybill window on
 * each use, and openSavedWaybill opens a view-only window and loads the serial into it. Each sets
 * the context's opened-from code before the window is constructed.
 */
#include "waybill/ui/waybill_menu.h"

#include "shell/app_context.h"
#include "shell/failure_text.h"
#include "shell/ui/main_window.h"
#include "shell/ui/tip_window.h"
#include "waybill/ui/waybill_entry_window.h"

#include <exception>

namespace parvel {

void wireWaybillEntry(MainWindow& frame, AppContext& context)
{
    frame.setOpener(QStringLiteral("KD1"), [&frame, &context] {
        context.setOpenedFrom(QStringLiteral("XZ"));
        auto* window = new WaybillEntryWindow(context, &frame, WaybillEntryWindow::Mode::New);
        window->open();
    });
}

WaybillEntryWindow* openSavedWaybill(MainWindow& frame, AppContext& context, int serial)
{
    context.setOpenedFrom(QStringLiteral("JYLC_CK"));
    auto* window = new WaybillEntryWindow(context, &frame, WaybillEntryWindow::Mode::ViewSaved);
    window->open();
    // Loading runs after the window is already open, so a thrown failure and a missing serial both
    // close it and return null.
    bool loaded = false;
    try {
        loaded = window->loadSavedWaybill(serial);
    } catch (const std::exception& e) {
        showTip(TipKind::Asterisk, failureText(e, "opening a saved waybill"));
        window->close();
        return nullptr;
    }
    if (!loaded) {
        showTip(TipKind::Asterisk, QStringLiteral("流水号为【%1】的快递单不存在").arg(serial));
        window->close();
        return nullptr;
    }
    return window;
}

} // namespace parvel
