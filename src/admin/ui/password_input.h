#pragma once

#include <QString>

class QWidget;

namespace parvel {

// The plain input box (title "提示") that asks for a new password. Its objectName is
// "InputBox" and its buttons are "QD" (确定) and "TC" (取消). False when cancelled.
bool askPassword(QWidget* parent, const QString& prompt, QString* password);

} // namespace parvel
