/*
 * Out-of-line parts of Length: rounding to whole pixels, text in centimetres, comparison within a
 * tolerance and debug output in millimetres.
 */
#include "common/length.h"

#include <QDebug>
#include <cmath>

namespace parvel {

int Length::roundedPx96() const
{
    // std::lround rounds halves away from zero, so 2.5 px gives 3 and -2.5 gives -3.
    return int(std::lround(toPx96()));
}

QString Length::cmText() const
{
    // -0.001 cm would print as "-0.00".
    const double value = std::abs(toCm()) < 0.005 ? 0.0 : toCm();
    return QString::number(value, 'f', 2);
}

bool Length::fuzzyEquals(Length other) const
{
    // 0.001 mm is the tolerance, whatever the unit the lengths came from.
    return std::abs(m_mm - other.m_mm) < 0.001;
}

QDebug operator<<(QDebug debug, Length length)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << length.toMm() << "mm";
    return debug;
}

} // namespace parvel
