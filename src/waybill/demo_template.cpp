#include "waybill/demo_template.h"

#include "common/length.h"
#include "db/database.h"
#include "waybill/item_catalogue.h"
#include "waybill/placement_store.h"
#include "waybill/template_store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <stdexcept>

namespace parvel {
namespace {

const Length kPaperWidth = Length::cm(22.0);
const Length kPaperHeight = Length::cm(12.7);
const QColor kPaper(0xFF, 0xF7, 0xEA);
const QColor kInk(0xB0, 0x2A, 0x2A);
const int kJpegQuality = 90;

// A labelled cell of the form: the frame drawn on the sheet, its caption, and the catalogue item
// placed in it (-1: a cell for hand-writing only).
struct Cell
{
    QRect frame;
    const char* caption;
    int item;
    int pointSize;
};

// Two columns (sender left, recipient right) over a band of goods, amount and date, the number at
// the top right. The caption takes the left 76 pixels of a cell; the item's box fills the rest,
// inset 4 pixels. The order of the placed cells is the tab order.
constexpr int kLeft = 8, kMiddle = 415, kRight = 823, kCaption = 76;
const QList<Cell> kCells{
    {{kLeft, 60, kMiddle - kLeft, 40}, "寄件人", ItemCatalogue::kSenderName, 12},
    {{kLeft, 100, kMiddle - kLeft, 80}, "地址", ItemCatalogue::kSenderAddress, 11},
    {{kLeft, 180, kMiddle - kLeft, 40}, "手机", ItemCatalogue::kSenderMobile, 11},
    {{kMiddle, 60, kRight - kMiddle, 40}, "收件人", ItemCatalogue::kRecipientName, 12},
    {{kMiddle, 100, kRight - kMiddle, 80}, "地址", ItemCatalogue::kRecipientAddress, 11},
    {{kMiddle, 180, kRight - kMiddle, 40}, "手机", ItemCatalogue::kRecipientMobile, 11},
    {{kLeft, 220, kMiddle - kLeft, 50}, "物品内容", ItemCatalogue::kGoods, 11},
    {{kMiddle, 220, kRight - kMiddle, 50}, "应付款", ItemCatalogue::kAmountPayable, 12},
    {{kLeft, 270, kRight - kLeft, 50}, "金额大写", ItemCatalogue::kAmountPayableInCapitals, 12},
    {{kMiddle + 100, 8, kRight - kMiddle - 100, 52}, "快递单号", ItemCatalogue::kWaybillNumber, 14},
    {{kLeft, 320, kMiddle - kLeft, 50}, "寄件日期", -1, 11},
    {{kLeft, 370, kMiddle - kLeft, 102}, "寄件签名", -1, 11},
    {{kMiddle, 320, kRight - kMiddle, 152}, "收件签名", -1, 11},
};

// The date cell holds three boxes, each followed by its unit.
struct DatePart
{
    QRect box;
    const char* unit;
    int item;
};
const QList<DatePart> kDateParts{
    {{kLeft + kCaption + 8, 326, 70, 38}, "年", ItemCatalogue::kYear},
    {{kLeft + kCaption + 106, 326, 44, 38}, "月", ItemCatalogue::kMonth},
    {{kLeft + kCaption + 178, 326, 44, 38}, "日", ItemCatalogue::kDay},
};

// The picker icons sit at the right end of the two name boxes.
const QRect kSenderIcon(kMiddle - 32, 68, 24, 24);
const QRect kRecipientIcon(kRight - 32, 68, 24, 24);

QRect itemBox(const Cell& cell)
{
    QRect box = cell.frame.adjusted(kCaption + 4, 4, -4, -4);
    if (cell.item == ItemCatalogue::kSenderName || cell.item == ItemCatalogue::kRecipientName)
        box.setRight(box.right() - 32);
    return box;
}

QFont labelFont(int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("宋体")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void drawLabels(QPainter& p)
{
    p.setFont(labelFont(24, true));
    p.drawText(QRect(kLeft + 12, 8, 380, 52), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("示例快递  运单"));
    p.setFont(labelFont(14));
    for (const Cell& cell : kCells) {
        const QRect caption(cell.frame.left() + 6, cell.frame.top() + 4, kCaption - 8,
                            cell.frame.height() - 8);
        p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromUtf8(cell.caption));
    }
    for (const DatePart& part : kDateParts)
        p.drawText(QRect(part.box.right() + 4, part.box.top(), 24, part.box.height()), Qt::AlignVCenter,
                   QString::fromUtf8(part.unit));
}

void drawBoxes(QPainter& p)
{
    p.setPen(QPen(kInk, 2));
    p.drawRect(QRect(kLeft, 8, kRight - kLeft, 464));
    p.setPen(QPen(kInk, 1));
    for (const Cell& cell : kCells) {
        p.drawRect(cell.frame);
        p.drawLine(cell.frame.left() + kCaption, cell.frame.top(), cell.frame.left() + kCaption,
                   cell.frame.bottom());
    }
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    for (const DatePart& part : kDateParts)
        p.drawLine(part.box.bottomLeft(), part.box.bottomRight());
}

QByteArray jpegBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", kJpegQuality))
        throw std::runtime_error("demo template: the JPEG image writer is missing");
    return bytes;
}

ItemPlacement placed(const QRect& box, int pointSize, int tabOrder, bool bold = false)
{
    ItemPlacement placement;
    placement.box = box;
    placement.font.setPointSize(pointSize);
    placement.font.setBold(bold);
    placement.tag = ComTag(true, true, tabOrder);
    placement.shown = true;
    return placement;
}

QString itemName(const QList<CatalogueItem>& catalogue, int index)
{
    if (index >= catalogue.size())
        throw std::runtime_error("demo template: the item catalogue is incomplete");
    return catalogue.at(index).name;
}

} // namespace

bool canDrawText()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

QImage drawDemoForm(bool withLabels)
{
    QImage image(kPaperWidth.roundedPx96(), kPaperHeight.roundedPx96(), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(Length::kPixelsPerInch / Length::kMillimetresPerInch * 1000));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    image.fill(kPaper);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    drawBoxes(painter);
    if (withLabels) {
        painter.setPen(kInk);
        drawLabels(painter);
    }
    return image;
}

void addDemoTemplate(const Database& db)
{
    const TemplateStore templates(db);
    if (templates.nameExists(kDemoTemplateName))
        return;
    WaybillTemplate record;
    record.name = kDemoTemplateName;
    record.image = jpegBytes(drawDemoForm(canDrawText()));
    record.paperWidth = kPaperWidth;
    record.paperHeight = kPaperHeight;
    record.frequentlyUsed = true;
    templates.insert(record);

    const QList<CatalogueItem> catalogue = loadItemCatalogue(db);
    const PlacementStore placements(db);
    placements.removeAll(kDemoTemplateName);
    int tabOrder = 0;
    for (const Cell& cell : kCells)
        if (cell.item >= 0)
            placements.writePlacement(kDemoTemplateName, itemName(catalogue, cell.item),
                                      placed(itemBox(cell), cell.pointSize, ++tabOrder,
                                             cell.item == ItemCatalogue::kWaybillNumber));
    for (const DatePart& part : kDateParts)
        placements.writePlacement(kDemoTemplateName, itemName(catalogue, part.item),
                                  placed(part.box.adjusted(0, 0, 0, -2), 12, ++tabOrder));
    placements.writePickerIcon(kDemoTemplateName, PlacementStore::kSenderPickerIconRow, kSenderIcon);
    placements.writePickerIcon(kDemoTemplateName, PlacementStore::kRecipientPickerIconRow, kRecipientIcon);
}

} // namespace parvel
