#pragma once

#include "common/length.h"
#include "waybill/com_font.h"
#include "waybill/com_tag.h"

#include <QRect>

namespace parvel {

// Where and how one catalogue item sits on a template (one ReportSub row). The box is in pixels
// of 1/96 inch from the top-left corner of the template image; the entry window uses them as
// widget pixels, the printout converts them once through Length.
struct ItemPlacement
{
    ComFont font;
    QRect box{200, 200, 120, 20};
    ComTag tag{true, true, 0};
    bool shown = false;

    // What an item without a ReportSub row is taken as: 宋体 11, no style, left, box
    // (200, 200, 120 × 20), ComTag 111000, not placed.
    static ItemPlacement defaults() { return {}; }

    Length left() const { return Length::px96(box.left()); }
    Length top() const { return Length::px96(box.top()); }
    Length width() const { return Length::px96(box.width()); }
    Length height() const { return Length::px96(box.height()); }

    bool operator==(const ItemPlacement&) const = default;
};

} // namespace parvel
