#pragma once

#include <QWidget>

namespace parvel {

class AppHome;

// The borderless start picture, 448 × 328, centred on the screen.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(const AppHome& home);

    // Shows the splash for one to two seconds while messages are processed.
    void showForAMoment();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace parvel
