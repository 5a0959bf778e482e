#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QString>

namespace parvel {

// A window's key (Ctrl + a letter, Delete …) running one of its actions.
template <typename Window, typename Action>
QShortcut* onShortcut(Window* window, const QKeySequence& keys, Action action)
{
    auto* shortcut = new QShortcut(keys, window);
    QObject::connect(shortcut, &QShortcut::activated, window, action);
    return shortcut;
}

} // namespace parvel
