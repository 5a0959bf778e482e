#pragma once

#include <QStringView>

class QKeyEvent;

namespace parvel {

// Keys that move or edit inside a box without typing a character (Backspace, Enter, Tab,
// arrows left and right, Home, End, Escape): boxes that take only some characters let them pass.
bool isEditingKey(const QKeyEvent* key);

// True when the key types exactly one of `allowed`, without Ctrl, Alt or Meta.
bool typesOneOf(const QKeyEvent* key, QStringView allowed);

} // namespace parvel
