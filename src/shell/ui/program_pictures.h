#pragma once

#include <QIcon>
#include <QPixmap>

namespace parvel {

class AppHome;

// The program's own pictures. A desk may put its own in Wallbmp/ (Flash.BMP for the splash);
// otherwise these are drawn, so a new installation never shows an empty frame.
class ProgramPictures
{
public:
    static QPixmap splash(const AppHome& home, const QSize& size);
    static QPixmap navigationBanner(const AppHome& home);
    // Icons of the navigation window, by their index (0 contacts, 1 provinces, 2 new waybill,
    // 3 history, 4 templates, 5 label printing, 6 label history).
    static QIcon navigationIcon(int index);
};

} // namespace parvel
