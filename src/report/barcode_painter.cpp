/*
 * Maps a few symbology names to zint codes, has zint encode the data into a vector symbol, and
 * paints its rectangles and circles in black, scaled to fill the target rectangle. The name table
 * is built once and shared by the listing and the painting.
 */
#include "report/barcode_painter.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <memory>
#include <zint.h>

namespace parvel {

namespace {

const QHash<QString, int>& symbologyTable()
{
    static const QHash<QString, int> table{{QStringLiteral("code128"), BARCODE_CODE128},
                                           {QStringLiteral("code39"), BARCODE_CODE39},
                                           {QStringLiteral("ean13"), BARCODE_EANX},
                                           {QStringLiteral("qr"), BARCODE_QRCODE}};
    return table;
}

// Lets unique_ptr free the zint symbol on every return path, including the failure branches.
struct SymbolDeleter
{
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

} // namespace

QStringList BarcodePainter::symbologies()
{
    // A hash's keys come in no fixed order, so sorting gives a stable list.
    QStringList names = symbologyTable().keys();
    names.sort();
    return names;
}

bool BarcodePainter::paint(QPainter& painter, const QRectF& target, const QString& symbology,
                           const QString& data, QString* error)
{
    const auto found = symbologyTable().constFind(symbology);
    if (found == symbologyTable().cend()) {
        if (error)
            *error = QStringLiteral("条码类型“%1”无法识别").arg(symbology);
        return false;
    }
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = *found;
    symbol->input_mode = UNICODE_MODE;
    // No human-readable text is drawn under the bars; only the symbol's shapes are painted.
    symbol->show_hrt = 0;
    const QByteArray bytes = data.toUtf8();
    const int status = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
    // Zint statuses below ZINT_ERROR are warnings and still paint. A missing or zero-sized vector
    // is also refused, because its width and height divide the scale below.
    if (status >= ZINT_ERROR || !symbol->vector || symbol->vector->width <= 0 ||
        symbol->vector->height <= 0) {
        if (error)
            *error =
                QStringLiteral("条码内容“%1”无法编码：%2").arg(data, QString::fromLatin1(symbol->errtxt));
        return false;
    }
    const zint_vector& vector = *symbol->vector;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / vector.width, target.height() / vector.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        painter.drawRect(QRectF(r->x, r->y, r->width, r->height));
    for (const zint_vector_circle* c = vector.circles; c; c = c->next)
        painter.drawEllipse(QPointF(c->x, c->y), c->diameter / 2, c->diameter / 2);
    painter.restore();
    return true;
}

} // namespace parvel
