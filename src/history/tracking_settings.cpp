/*
 * Reads the tracking service's base address and key from connect.ini and turns a courier code and
 * waybill number into a request, either as plain joined text or as a URL with each value
 * percent-encoded. problem() checks only the base address and decides whether requests may be sent
 * at all; it uses isWebAddress, the same test the walk applies to page addresses. loggable()
 * removes the query, where the key travels, before an address is written anywhere.
 */
#include "history/tracking_settings.h"

#include "common/ini_file.h"

#include <QUrlQuery>

namespace parvel {

TrackingSettings TrackingSettings::read(const QString& connectIniPath)
{
    QString error;
    // The error text is not looked at here. Both values are trimmed, so a value made only of
    // blanks counts as empty in problem().
    const IniFile ini = IniFile::read(connectIniPath, &error);
    const QString section = QStringLiteral("Tracking");
    return {ini.value(section, QStringLiteral("BaseUrl")).trimmed(),
            ini.value(section, QStringLiteral("Key")).trimmed()};
}

QString TrackingSettings::problem() const
{
    if (baseUrl.isEmpty())
        return QStringLiteral("未设置快递跟踪服务地址");
    if (!isWebAddress(QUrl(baseUrl)))
        return QStringLiteral("快递跟踪服务地址只能是http或https地址");
    return {};
}

bool TrackingSettings::isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QString TrackingSettings::requestText(const QString& courierCode, const QString& waybillNumber) const
{
    // The values are joined unencoded. This is the readable form; requestUrl() gives the form that
    // is actually sent.
    return baseUrl + QStringLiteral("applyurl?key=") + key + QStringLiteral("&com=") + courierCode +
           QStringLiteral("&nu=") + waybillNumber + QLatin1Char(' ');
}

QUrl TrackingSettings::requestUrl(const QString& courierCode, const QString& waybillNumber) const
{
    // "applyurl" below the base address, whether or not it ends in a slash; each value encoded
    // whole, so a waybill number with blanks, "#", "&" or "+" arrives as it is written.
    QUrl url(baseUrl);
    QString path = url.path();
    // A base path of "/api" and one of "/api/" both give "/api/applyurl". An empty path gives
    // "/applyurl".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("applyurl"));
    // Never a null text: an empty value still sends its "=" ("com=").
    const auto encoded = [](const QString& value) {
        const QString text = QString::fromLatin1(QUrl::toPercentEncoding(value));
        return text.isEmpty() ? QString(QLatin1String("")) : text;
    };
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("key"), encoded(key));
    query.addQueryItem(QStringLiteral("com"), encoded(courierCode));
    // The blank is appended before encoding, so the number reaches the service with the same
    // trailing blank that requestText() shows.
    query.addQueryItem(QStringLiteral("nu"), encoded(waybillNumber + QLatin1Char(' ')));
    url.setQuery(query);
    return url;
}

QString TrackingSettings::loggable(const QUrl& url)
{
    // User info is removed as well, so a password written into the base address stays out of logs
    // too.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveUserInfo).toString();
}

} // namespace parvel
