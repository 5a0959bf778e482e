#pragma once

#include <QString>
#include <QUrl>

namespace parvel {

// Where waybills are looked up: connect.ini, section [Tracking], BaseUrl (the service's base
// address, http or https) and Key (the desk's access key). Both are empty by default; nothing
// is built into the program. The key never goes into a log or a message.
struct TrackingSettings
{
    QString baseUrl;
    QString key;

    static TrackingSettings read(const QString& connectIniPath);

    // Empty when requests can be sent; otherwise the reason for the user.
    QString problem() const;

    // The request of one waybill: base address + "applyurl?key=" + key + "&com=" + courier code
    // + "&nu=" + waybill number + " " (the text ends with one blank).
    QString requestText(const QString& courierCode, const QString& waybillNumber) const;
    // The same request as sent: "applyurl" joined to the base address's path, the values
    // percent-encoded.
    QUrl requestUrl(const QString& courierCode, const QString& waybillNumber) const;
    // An http or https address with a host: the only kind the tracking sends requests to.
    static bool isWebAddress(const QUrl& url);
    // An address as it may be logged: without its query (where the key is).
    static QString loggable(const QUrl& url);
};

// The tracking's messages for what went wrong.
namespace tracking_message {
inline QString networkFailure()
{
    return QStringLiteral("网络连接失败，请检查网络连接");
}
// The service answered, but with no page address.
inline QString noAddress()
{
    return QStringLiteral("快递跟踪服务没有给出跟踪网页的地址");
}
inline QString serviceError(int httpStatus)
{
    return QStringLiteral("快递跟踪服务出错（HTTP %1）").arg(httpStatus);
}
} // namespace tracking_message

} // namespace parvel
