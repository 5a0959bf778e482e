/*
 * Judges delivery from the page's text and reads the sign time found after the first "fontorange".
 */
#include "history/tracking_page.h"

namespace parvel {

TrackingVerdict evaluateTrackingPage(const QString& html)
{
    TrackingVerdict verdict;
    verdict.delivered =
        html.contains(QStringLiteral("已签收")) || html.contains(QStringLiteral("已被 图片 签收"));
    if (!verdict.delivered)
        return verdict;
    const qsizetype marker = html.indexOf(QLatin1String("fontorange"));
    if (marker >= 0) {
        // Skips the marker's ten letters and two characters more; a shorter or other text leaves
        // signTime unset.
        const QString text = html.mid(marker + 12, 19);
        const QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (time.isValid())
            verdict.signTime = time;
    }
    return verdict;
}

} // namespace parvel
