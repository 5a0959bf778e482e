#pragma once

#include "waybill/com_font.h"
#include "waybill/com_tag.h"

#include <QRect>
#include <QString>

namespace parvel {

// One value of a waybill as it goes onto the page: the catalogue item, its text, the font at
// its printed size, the alignment, the box in pixels of 1/96 inch on the form, and the ComTag
// whose print flag decides whether it is printed.
struct PrintableItem
{
    int index = 0;
    QString name;
    QString value;
    ComFont font;
    QRect box;
    ComTag tag;

    bool operator==(const PrintableItem&) const = default;
};

} // namespace parvel
