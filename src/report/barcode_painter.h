#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace parvel {

// Barcodes encoded by zint and drawn from its vector output, so they stay sharp on any device.
class BarcodePainter
{
public:
    // The symbology names a layout may use ("code128", "ean13", "qr", "code39").
    static QStringList symbologies();
    // Paints the symbol scaled into `target`; false with the reason in `error` for an unknown
    // symbology or data the symbology cannot encode (nothing is painted then).
    static bool paint(QPainter& painter, const QRectF& target, const QString& symbology, const QString& data,
                      QString* error = nullptr);
};

} // namespace parvel
