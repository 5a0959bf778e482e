#pragma once

#include <QDateTime>
#include <QString>

namespace parvel {

// What a tracking page says about its waybill.
struct TrackingVerdict
{
    bool delivered = false;
    // The delivery time the page gives; invalid when it gives none that reads as a time (the
    // waybill is then signed off at the current time).
    QDateTime signTime;
};

// A page reports delivery when it holds "已签收" or "已被 图片 签收"; the time is the 19
// characters "yyyy-MM-dd hh:mm:ss" that begin 12 characters after the first "fontorange".
TrackingVerdict evaluateTrackingPage(const QString& html);

} // namespace parvel
