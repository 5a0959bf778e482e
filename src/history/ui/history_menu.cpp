/*
 * Registers the opener for the KD2 menu item; each use builds a new history window, hands it the
 * four openers that link its buttons to the waybill entry, tracking, batch tracking and import
 * dialogs, then shows it.
 */
#include "history/ui/history_menu.h"

#include "history/ui/batch_tracking_dialog.h"
#include "history/ui/excel_import_dialog.h"
#include "history/ui/history_window.h"
#include "history/ui/tracking_dialog.h"
#include "shell/ui/main_window.h"
#include "waybill/ui/waybill_menu.h"

namespace parvel {

void wireHistoryWindows(MainWindow& frame, AppContext& context)
{
    // The lambdas capture frame and context by reference, so both must outlive every window opened
    // here.
    frame.setOpener(QStringLiteral("KD2"), [&frame, &context] {
        auto* window = new HistoryWindow(context, &frame);
        window->setWaybillOpener(
            [&frame, &context](int serial) { openSavedWaybill(frame, context, serial); });
        window->setTrackingOpener(
            [&context, window](HistoryGridAccess& grid) { TrackingDialog::run(context, grid, window); });
        window->setBatchTrackingOpener(
            [&context, window](HistoryGridAccess& grid) { BatchTrackingDialog::run(context, grid, window); });
        // The import adds waybills; the list shows them when the user refreshes it.
        window->setImportOpener(
            [&context, window](HistoryGridAccess&) { ExcelImportDialog::run(context, window); });
        window->open();
    });
}

} // namespace parvel
