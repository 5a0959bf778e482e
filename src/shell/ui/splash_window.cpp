/*
 * Shows the splash picture in a frameless window. The constructor builds the picture once at the
 * fixed size, paintEvent draws it, and showForAMoment blocks the caller in a local event loop
 * until the wait ends.
 */
#include "shell/ui/splash_window.h"

#include "shell/ui/program_pictures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace parvel {

SplashWindow::SplashWindow(const AppHome& home) : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Fflash"));
    setFixedSize(448, 328);
    m_picture = ProgramPictures::splash(home, size());
    if (const QScreen* screen = this->screen())
        move(screen->geometry().center() - rect().center());
}

void SplashWindow::showForAMoment()
{
    show();
    // repaint paints at once, so the picture is visible before the wait begins.
    repaint();
    // Until the whole second after next: between one and two seconds, with messages running.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The end is a whole second: at 12.300 s the wait ends at 14.000 s, 1.7 s later, and at 12.999
    // s it lasts 1.001 s.
    const qint64 until = (now / 1000 + 2) * 1000;
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(until - now), &loop, &QEventLoop::quit);
    loop.exec();
}

void SplashWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), m_picture);
}

} // namespace parvel
