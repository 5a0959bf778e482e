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

// A labelled cell of the form: the frame drawn on the sheet and its caption.
struct Cell
{
    QRect frame;
    const char* caption;
};

// A catalogue item placed on the form, with the unit printed after its box (may be empty);
// `printed` false for a box used on screen only.
struct Placed
{
    QRect box;
    int item;
    int pointSize;
    const char* unit;
    bool printed = true;
};

// Two columns (sender left, recipient right) of name, region (province, city, district), street
// address and mobile over a band of goods, amount and date, the number at the top right. The
// caption takes the left 76 pixels of a cell; an item's box fills the rest, inset 4 pixels.
constexpr int kLeft = 8, kMiddle = 415, kRight = 823, kCaption = 76, kInset = 4;
constexpr int kNameTop = 60, kRegionTop = 100, kAddressTop = 136, kMobileTop = 206, kGoodsTop = 246,
              kCapitalsTop = 292, kDateTop = 338, kSignatureTop = 384, kBottom = 472;
const QList<Cell> kCells{
    {{kLeft, kNameTop, kMiddle - kLeft, kRegionTop - kNameTop}, "寄件人"},
    {{kLeft, kRegionTop, kMiddle - kLeft, kAddressTop - kRegionTop}, "省市区"},
    {{kLeft, kAddressTop, kMiddle - kLeft, kMobileTop - kAddressTop}, "地址"},
    {{kLeft, kMobileTop, kMiddle - kLeft, kGoodsTop - kMobileTop}, "手机"},
    {{kMiddle, kNameTop, kRight - kMiddle, kRegionTop - kNameTop}, "收件人"},
    {{kMiddle, kRegionTop, kRight - kMiddle, kAddressTop - kRegionTop}, "省市区"},
    {{kMiddle, kAddressTop, kRight - kMiddle, kMobileTop - kAddressTop}, "地址"},
    {{kMiddle, kMobileTop, kRight - kMiddle, kGoodsTop - kMobileTop}, "手机"},
    {{kLeft, kGoodsTop, kMiddle - kLeft, kCapitalsTop - kGoodsTop}, "物品内容"},
    {{kMiddle, kGoodsTop, kRight - kMiddle, kCapitalsTop - kGoodsTop}, "应付款"},
    {{kLeft, kCapitalsTop, kRight - kLeft, kDateTop - kCapitalsTop}, "金额大写"},
    {{kMiddle + 100, 8, kRight - kMiddle - 100, kNameTop - 8}, "快递单号"},
    {{kLeft, kDateTop, kMiddle - kLeft, kSignatureTop - kDateTop}, "寄件日期"},
    {{kLeft, kSignatureTop, kMiddle - kLeft, kBottom - kSignatureTop}, "寄件签名"},
    {{kMiddle, kDateTop, kRight - kMiddle, kBottom - kDateTop}, "收件签名"},
};

// The area right of a cell's caption, inset on every side.
QRect valueArea(int cellLeft, int top, int cellRight, int bottom)
{
    return QRect(QPoint(cellLeft + kCaption + kInset, top + kInset),
                 QPoint(cellRight - kInset, bottom - kInset))
        .adjusted(0, 0, -1, -1);
}

// The picker icons sit at the right end of the two name boxes.
const QRect kSenderIcon(kMiddle - 32, 68, 24, 24);
const QRect kRecipientIcon(kRight - 32, 68, 24, 24);

// The chooser's part of a name cell, left of the name box.
constexpr int kChooserWidth = 110;

// One side's name, region and address. The name cell holds the chooser (typing searches the
// address book; shown on screen, not printed) and the name box that prints the name: a picked
// contact fills both, a new name is typed into the name box, which the save reads.
QList<Placed> sidePlacements(int cellLeft, int cellRight, int chooser, int nameItem, int province, int city,
                             int town, int address, int mobile)
{
    const QRect nameArea = valueArea(cellLeft, kNameTop, cellRight, kRegionTop).adjusted(0, 0, -32, 0);
    const QRect search(nameArea.topLeft(), QSize(kChooserWidth, nameArea.height()));
    const QRect name(QPoint(search.right() + 1 + 2 * kInset, nameArea.top()), nameArea.bottomRight());
    const QRect region = valueArea(cellLeft, kRegionTop, cellRight, kAddressTop);
    const int third = (region.width() - 2 * kInset) / 3;
    const auto regionPart = [&](int n, int item) {
        const int left = region.left() + n * (third + kInset);
        const int right = n == 2 ? region.right() : left + third - 1;
        return Placed{QRect(QPoint(left, region.top()), QPoint(right, region.bottom())), item, 10, ""};
    };
    return {{search, chooser, 12, "", false},
            {name, nameItem, 12, ""},
            regionPart(0, province),
            regionPart(1, city),
            regionPart(2, town),
            {valueArea(cellLeft, kAddressTop, cellRight, kMobileTop), address, 11, ""},
            {valueArea(cellLeft, kMobileTop, cellRight, kGoodsTop), mobile, 11, ""}};
}

// The placed items in tab order.
QList<Placed> placements()
{
    using C = ItemCatalogue;
    QList<Placed> placed =
        sidePlacements(kLeft, kMiddle, C::kSenderChooser, C::kSenderName, C::kSenderProvince, C::kSenderCity,
                       C::kSenderTown, C::kSenderAddress, C::kSenderMobile);
    placed << sidePlacements(kMiddle, kRight, C::kRecipientChooser, C::kRecipientName, C::kRecipientProvince,
                             C::kRecipientCity, C::kRecipientTown, C::kRecipientAddress, C::kRecipientMobile);
    placed << Placed{valueArea(kLeft, kGoodsTop, kMiddle, kCapitalsTop), C::kGoods, 11, ""}
           << Placed{valueArea(kMiddle, kGoodsTop, kRight, kCapitalsTop), C::kAmountPayable, 12, ""}
           << Placed{valueArea(kLeft, kCapitalsTop, kRight, kDateTop), C::kAmountPayableInCapitals, 12, ""}
           << Placed{valueArea(kMiddle + 100, 8, kRight, kNameTop), C::kWaybillNumber, 14, ""};
    const int dateLeft = kLeft + kCaption + 8;
    placed << Placed{QRect(dateLeft, kDateTop + 6, 70, 32), C::kYear, 12, "年"}
           << Placed{QRect(dateLeft + 98, kDateTop + 6, 44, 32), C::kMonth, 12, "月"}
           << Placed{QRect(dateLeft + 170, kDateTop + 6, 44, 32), C::kDay, 12, "日"};
    return placed;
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
    for (const Placed& part : placements())
        if (*part.unit)
            p.drawText(QRect(part.box.right() + 4, part.box.top(), 24, part.box.height()), Qt::AlignVCenter,
                       QString::fromUtf8(part.unit));
}

void drawBoxes(QPainter& p)
{
    p.setPen(QPen(kInk, 2));
    p.drawRect(QRect(kLeft, 8, kRight - kLeft, kBottom - 8));
    p.setPen(QPen(kInk, 1));
    for (const Cell& cell : kCells) {
        p.drawRect(cell.frame);
        p.drawLine(cell.frame.left() + kCaption, cell.frame.top(), cell.frame.left() + kCaption,
                   cell.frame.bottom());
    }
    // Date parts, region parts and the search boxes sit on a dotted line.
    p.setPen(QPen(kInk, 1, Qt::DotLine));
    for (const Placed& part : placements())
        if (*part.unit || part.box.height() < 30 || !part.printed)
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

ItemPlacement placed(const Placed& part, int tabOrder)
{
    ItemPlacement placement;
    placement.box = part.box;
    placement.font.setPointSize(part.pointSize);
    placement.font.setBold(part.item == ItemCatalogue::kWaybillNumber);
    placement.tag = ComTag(part.printed, true, tabOrder);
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
    // The form is drawn to the paper's size, so its values need no offset.
    record.offsetLeft = Length::cm(0);
    record.offsetTop = Length::cm(0);
    record.frequentlyUsed = true;
    templates.insert(record);

    const QList<CatalogueItem> catalogue = loadItemCatalogue(db);
    const PlacementStore store(db);
    store.removeAll(kDemoTemplateName);
    int tabOrder = 0;
    for (const Placed& part : placements())
        store.writePlacement(kDemoTemplateName, itemName(catalogue, part.item), placed(part, ++tabOrder));
    store.writePickerIcon(kDemoTemplateName, PlacementStore::kSenderPickerIconRow, kSenderIcon);
    store.writePickerIcon(kDemoTemplateName, PlacementStore::kRecipientPickerIconRow, kRecipientIcon);
}

} // namespace parvel
