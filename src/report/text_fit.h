#pragma once

#include <QImage>
#include <QPainter>
#include <QString>

namespace parvel {

struct ReportElement;

// Measures a text element as paper lays it out: at printer resolution, in the area inside its
// box (the box less its padding), wrapped at word boundaries or anywhere. Fonts need a
// QGuiApplication; without one nothing can be measured.
class TextFit
{
public:
    TextFit();
    TextFit(const TextFit&) = delete;
    TextFit& operator=(const TextFit&) = delete;

    // True when this process can measure text (it runs a QGuiApplication or QApplication).
    static bool available();

    // True when the text, wrapped, is neither taller nor wider than the area inside the
    // element's box at the element's font (within a hundredth of a millimetre).
    bool fits(const ReportElement& element, const QString& text);

private:
    QImage m_device;
    QPainter m_painter;
    double m_dotsPerMm = 0;
};

} // namespace parvel
