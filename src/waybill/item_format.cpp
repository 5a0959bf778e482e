/*
 * Converts between a design box (its font, its alignment and its ComTag property) and the
 * designer's control values. read splits the decimal ComTag into the print flag, the shrink flag
 * and the tab order. write assembles them back through ComTag. carried copies the controls changed
 * on one format onto another box's format.
 */
#include "waybill/item_format.h"

#include "waybill/com_tag.h"

namespace parvel {

int ItemFormatRules::tag(const DesignItem& box)
{
    // A box without the property reads as ComTag::kDefault.
    return box.properties.value(kTagProperty, ComTag::kDefault).toInt();
}

ItemFormat ItemFormatRules::read(const DesignItem& box)
{
    ItemFormat format;
    format.bold = box.font.bold;
    format.italic = box.font.italic;
    format.underline = box.font.underline;
    format.alignLeft = box.align == ReportElement::Align::Left;
    format.alignCenter = box.align == ReportElement::Align::Center;
    format.alignRight = box.align == ReportElement::Align::Right;
    const QString digits = QString::number(tag(box));
    // The first digit is skipped. For tag 111005: printed is "1", shrink is "1", and the tab order
    // is "005", kept with its leading zeros.
    format.printed = digits.mid(1, 1) == QLatin1String("1");
    format.shrinkToFit = digits.mid(2, 1) == QLatin1String("1");
    const QString tab = digits.mid(3, 3);
    // A short number such as 11 leaves both the shrink flag and the tab order empty, so shrink
    // reads false and the tab order becomes "0".
    format.tabOrder = tab.isEmpty() ? QStringLiteral("0") : tab;
    return format;
}

DesignItem ItemFormatRules::write(const DesignItem& box, const ItemFormat& format)
{
    DesignItem written = box;
    written.font.bold = format.bold;
    written.font.italic = format.italic;
    written.font.underline = format.underline;
    // When several buttons are down, left wins over right and right over centre. With none down,
    // left is used.
    written.align = format.alignLeft     ? ReportElement::Align::Left
                    : format.alignRight  ? ReportElement::Align::Right
                    : format.alignCenter ? ReportElement::Align::Center
                                         : ReportElement::Align::Left;
    bool ok = false;
    const int tabOrder = format.tabOrder.trimmed().toInt(&ok);
    // Style and alignment are applied even when the tab order is rejected; only the ComTag is left
    // untouched.
    if (ok && tabOrder >= 0 && tabOrder <= ComTag::kMaxTabOrder)
        setTag(written, ComTag(format.printed, format.shrinkToFit, tabOrder).toNumber());
    return written;
}

ItemFormat ItemFormatRules::carried(const ItemFormat& before, const ItemFormat& after,
                                    const ItemFormat& other)
{
    ItemFormat result = other;
    // The pointer to member lets one lambda compare and copy each bool control.
    auto carry = [&](bool ItemFormat::*control) {
        if (before.*control != after.*control)
            result.*control = after.*control;
    };
    carry(&ItemFormat::bold);
    carry(&ItemFormat::italic);
    carry(&ItemFormat::underline);
    carry(&ItemFormat::printed);
    carry(&ItemFormat::shrinkToFit);
    // The three buttons move as a group, so the result never mixes alignment buttons from `after`
    // and from `other`.
    if (before.alignLeft != after.alignLeft || before.alignCenter != after.alignCenter ||
        before.alignRight != after.alignRight) {
        result.alignLeft = after.alignLeft;
        result.alignCenter = after.alignCenter;
        result.alignRight = after.alignRight;
    }
    return result;
}

} // namespace parvel
