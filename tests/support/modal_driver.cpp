#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace parvel::test {
namespace {

QString normalised(QString text)
{
    return text.replace(QStringLiteral("\n"), QString());
}

} // namespace

ModalDriver::ModalDriver()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
    m_timer.start();
}

ModalDriver::~ModalDriver() = default;

ModalDriver& ModalDriver::answer(const QString& button, Inspect inspect)
{
    m_pending.enqueue({button, std::move(inspect)});
    return *this;
}

void ModalDriver::poll()
{
    if (m_pending.isEmpty() || m_pressPending)
        return;
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return;
    const Answer next = m_pending.dequeue();
    m_windows << window->objectName();
    if (window->objectName() == QLatin1String("Ftishi")) {
        const auto* kind = window->findChild<QLabel*>(QStringLiteral("LeiXing"));
        const auto* text = window->findChild<QLabel*>(QStringLiteral("NeiRong"));
        m_tipKinds << (kind ? kind->text() : QString());
        m_tipTexts << (text ? normalised(text->text()) : QString());
    }
    if (next.inspect)
        next.inspect(window);
    // The press runs from the event loop, not from this timer's slot: a timer does not fire
    // again while its own slot runs, and the press may open another modal window that the next
    // answer has to reach.
    m_pressPending = true;
    QMetaObject::invokeMethod(
        this, [this, button = next.button, target = QPointer<QWidget>(window)] { press(target, button, 0); },
        Qt::QueuedConnection);
}

// A button can still be disabled when the window has just opened (a file dialog enables "Open"
// once its file list knows the chosen file, which takes longer on a busy machine): the press
// waits for it.
void ModalDriver::press(const QPointer<QWidget>& target, const QString& button, int tries)
{
    constexpr int kRetryMs = 10;
    constexpr int kMaxTries = 500;
    auto* widget = target && !button.isEmpty() ? target->findChild<QAbstractButton*>(button) : nullptr;
    if (widget && !widget->isEnabled() && tries < kMaxTries) {
        QTimer::singleShot(kRetryMs, this,
                           [this, target, button, tries] { press(target, button, tries + 1); });
        return;
    }
    m_pressPending = false;
    if (!target)
        return;
    if (button.isEmpty()) {
        target->close();
    } else if (widget) {
        QTest::mouseClick(widget, Qt::LeftButton);
    } else {
        qWarning("ModalDriver: no button %s in %s", qPrintable(button), qPrintable(target->objectName()));
        target->close();
    }
}

} // namespace parvel::test
