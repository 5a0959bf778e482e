#pragma once

#include <QString>

namespace parvel {

// Breaks a message for the message window: after about 120, 80 and 40 GBK bytes (in that
// order, each on the text as already broken), never inside a two-byte character, keeping at
// most 300 bytes after each break. Lines are separated by "\r\n".
QString breakTipText(const QString& text);

} // namespace parvel
