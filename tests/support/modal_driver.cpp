#include "modal_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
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
    if (m_pending.isEmpty())
        return;
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return;
    // The timer keeps running: a press may open another modal window, which the next answer
    // must be able to reach from inside that window's own event loop.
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
    if (next.button.isEmpty()) {
        window->close();
    } else if (auto* button = window->findChild<QAbstractButton*>(next.button)) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        qWarning("ModalDriver: no button %s in %s", qPrintable(next.button), qPrintable(window->objectName()));
        window->close();
    }
}

} // namespace parvel::test
