#pragma once

namespace parvel {

class AppContext;
class MainWindow;

// Wires the menu item "历史快递单" (KD2): each use opens a new history window.
void wireHistoryWindows(MainWindow& frame, AppContext& context);

} // namespace parvel
