#pragma once

namespace parvel {

class AppContext;
class MainWindow;

// Wires the menu items of the waybill windows: "快递开单" (KD1), "快递模板管理" (N3) and
// "单据编号配置" (XT3).
void wireTemplateWindows(MainWindow& frame, AppContext& context);

} // namespace parvel
