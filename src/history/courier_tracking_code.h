#pragma once

#include <QString>

namespace parvel {

// The tracking service's courier code of a waybill's template name: the first exact match of
// the courier table (102 names); empty for a name the table does not hold. "无" is passed on as
// it is: the service has no code for that courier.
QString courierTrackingCode(const QString& templateName);

} // namespace parvel
