#pragma once

#include <QString>

namespace parvel {

// The frame's first status panel after a login: "当前用户：" + the name filled with blanks to 40
// GBK bytes + the user's staff code (so the code always starts at byte 51).
QString statusUserText(const QString& name, const QString& code);

} // namespace parvel
