#pragma once

#include "administrator_context.h"
#include "common/app_home.h"
#include "db/data_module.h"
#include "shell/app_context.h"
#include "shell/ui/main_window.h"

#include <QObject>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

namespace parvel::test {

// Base of window tests: a fresh home with the administrator logged in and the frame shown, its
// menu items wired by the test's subsystem. startFrame() in the test's init(), stopFrame() in its
// cleanup().
class FrameTest : public QObject
{
protected:
    using Wire = std::function<void(MainWindow&, AppContext&)>;

    bool startFrame(const Wire& wire, const QSize& size = {})
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const AppHome home(m_dir->filePath(QStringLiteral("home")));
        home.ensureFolders();
        m_context = administratorContext(home);
        if (!m_context)
            return false;
        m_frame = std::make_unique<MainWindow>(*m_context);
        if (wire)
            wire(*m_frame, *m_context);
        if (size.isValid())
            m_frame->resize(size);
        m_frame->show();
        return QTest::qWaitForWindowExposed(m_frame.get());
    }

    void stopFrame()
    {
        m_frame.reset();
        m_context.reset();
        m_dir.reset();
    }

    const Database& main() const { return m_context->data()->main(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainWindow> m_frame;
};

} // namespace parvel::test
