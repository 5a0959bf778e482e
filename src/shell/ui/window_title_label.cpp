/*
 * Sets up the bold 20-pixel title label with its own text colour and sizes it to the given text.
 */
#include "shell/ui/window_title_label.h"

namespace parvel {

WindowTitleLabel::WindowTitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setObjectName(QStringLiteral("BT"));
    QFont titleFont(QStringLiteral("宋体"));
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    setFont(titleFont);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, QColor(0x1d, 0x4f, 0x91));
    setPalette(pal);
    // Fits the label to the text and font set above.
    adjustSize();
}

} // namespace parvel
