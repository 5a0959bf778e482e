/*
 * Supplies the program's pictures. splash and navigationBanner each first try a file under
 * Wallbmp/ in the application home, and only when none loads do they paint a fallback: a gradient
 * with white title text. navigationIcon always paints a coloured rounded square with one glyph.
 * The two local helpers share the file lookup and the title typeface, so every painted picture
 * uses the same font.
 */
#include "shell/ui/program_pictures.h"

#include "common/app_home.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace parvel {
namespace {

QPixmap loadPicture(const AppHome& home, const QString& name)
{
    const QString path = home.filePath(QStringLiteral("Wallbmp/") + name);
    QPixmap picture;
    // A file that does not exist is not loaded at all, and a file that fails to load leaves the
    // pixmap null. Callers treat a null pixmap as the signal to draw the fallback.
    if (QFileInfo::exists(path))
        picture.load(path);
    return picture;
}

// Every painted text uses this one typeface; only the pixel size and boldness vary, and the splash
// subtitles are the only text that is not bold.
QFont titleFont(int pixelSize, bool bold = true)
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QPixmap ProgramPictures::splash(const AppHome& home, const QSize& size)
{
    QPixmap picture = loadPicture(home, QStringLiteral("Flash.BMP"));
    if (!picture.isNull())
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture = QPixmap(size);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, 0, size.height());
    background.setColorAt(0, QColor(0x55, 0x9C, 0xFD));
    background.setColorAt(1, QColor(0x1D, 0x4F, 0x91));
    painter.fillRect(picture.rect(), background);
    painter.setPen(Qt::white);
    painter.setFont(titleFont(34));
    // Text rows are placed relative to the vertical middle. With a 328-pixel window the title band
    // spans 104..154 and the subtitle 164..188. The status line sits 40 pixels above the bottom.
    painter.drawText(QRect(0, size.height() / 2 - 60, size.width(), 50), Qt::AlignCenter,
                     QStringLiteral("快递打印软件"));
    painter.setFont(titleFont(14, false));
    painter.drawText(QRect(0, size.height() / 2, size.width(), 24), Qt::AlignCenter,
                     QStringLiteral("通讯录 · 快递单套打 · 历史单据 · 条码标签"));
    painter.drawText(QRect(0, size.height() - 40, size.width(), 24), Qt::AlignCenter,
                     QStringLiteral("正在启动…"));
    return picture;
}

QPixmap ProgramPictures::navigationBanner(const AppHome& home)
{
    QPixmap picture = loadPicture(home, QStringLiteral("Boot.BMP"));
    // Unlike the splash, a supplied banner is returned at its own size and is not scaled.
    if (!picture.isNull())
        return picture;
    // The fallback is a fixed 1000 × 57 strip with a left-to-right gradient that uses the splash's
    // two colours in reverse order.
    picture = QPixmap(1000, 57);
    QPainter painter(&picture);
    QLinearGradient background(0, 0, picture.width(), 0);
    background.setColorAt(0, QColor(0x1D, 0x4F, 0x91));
    background.setColorAt(1, QColor(0x55, 0x9C, 0xFD));
    painter.fillRect(picture.rect(), background);
    painter.setPen(Qt::white);
    painter.setFont(titleFont(22));
    painter.drawText(QRect(20, 0, 600, 57), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("系统导航"));
    return picture;
}

QIcon ProgramPictures::navigationIcon(int index)
{
    static const QColor colors[] = {QColor(0x2E, 0x86, 0xDE), QColor(0x10, 0xAC, 0x84),
                                    QColor(0xEE, 0x52, 0x53), QColor(0x8E, 0x44, 0xAD),
                                    QColor(0xF3, 0x9C, 0x12), QColor(0x22, 0x2F, 0x3E),
                                    QColor(0x5F, 0x27, 0xCD)};
    static const char* glyphs[] = {"人", "省", "单", "史", "模", "标", "签"};
    // Out-of-range indexes are clamped, so -3 draws icon 0 and 9 draws icon 6. Both arrays must
    // keep seven entries to match this bound.
    const int i = qBound(0, index, 6);
    QPixmap picture(48, 48);
    // The transparent fill keeps the corners outside the rounded square see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
    painter.fillPath(shape, colors[i]);
    painter.setPen(Qt::white);
    painter.setFont(titleFont(26));
    painter.drawText(QRect(0, 0, 48, 48), Qt::AlignCenter, QString::fromUtf8(glyphs[i]));
    return QIcon(picture);
}

} // namespace parvel
