#pragma once

namespace parvel {

class AppContext;
class MainWindow;
class WaybillEntryWindow;

// Wires "快递开单" (KD1): each use opens a new entry window for new waybills.
void wireWaybillEntry(MainWindow& frame, AppContext& context);

// Opens an entry window showing the saved waybill with the serial (mode "JYLC_CK": preview and
// print only). A serial that finds no waybill is reported and no window stays open.
WaybillEntryWindow* openSavedWaybill(MainWindow& frame, AppContext& context, int serial);

} // namespace parvel
