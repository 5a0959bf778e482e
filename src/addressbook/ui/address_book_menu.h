#pragma once

namespace parvel {

class AppContext;
class MainWindow;

// Menu items of the address book: JB1 收件人资料, JB2 寄件人资料, JB3 其它资料, N5 省市资料设置.
void wireAddressBookWindows(MainWindow& frame, AppContext& context);

} // namespace parvel
