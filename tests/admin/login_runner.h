#pragma once

#include "admin/ui/login_window.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>

namespace parvel::test {

// Runs the login modally, as the frame does. `steps` run once the window waits for the user
// (after any message its show raised); a window the steps leave open is then cancelled, and
// *leftOpen tells whether they did.
inline int runLogin(LoginWindow& window, const std::function<void()>& steps, bool* leftOpen = nullptr)
{
    auto tick = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weakTick = tick;
    *tick = [&window, steps, leftOpen, weakTick] {
        if (!window.isVisible())
            return;
        if (QApplication::activeModalWidget() != &window) {
            if (auto again = weakTick.lock())
                QTimer::singleShot(10, &window, *again);
            return;
        }
        if (steps)
            steps();
        if (leftOpen)
            *leftOpen = window.isVisible();
        if (window.isVisible())
            window.reject();
    };
    QTimer::singleShot(0, &window, *tick);
    return window.exec();
}

} // namespace parvel::test
