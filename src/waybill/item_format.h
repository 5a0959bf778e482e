#pragma once

#include "report/design_item.h"

#include <QString>

namespace parvel {

// The format controls of the layout designer as values: the three style buttons, the three
// alignment buttons (several may be down at once while the user clicks), the two flags and the
// tab-order text.
struct ItemFormat
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool alignLeft = true;
    bool alignCenter = false;
    bool alignRight = false;
    bool printed = true;
    bool shrinkToFit = true;
    QString tabOrder = QStringLiteral("0");

    bool operator==(const ItemFormat&) const = default;
};

// Reads a design box into the format controls and writes them back. The box's ComTag number is
// kept in its properties under kTagProperty.
class ItemFormatRules
{
public:
    static inline const QString kTagProperty = QStringLiteral("ComTag");

    // Style buttons from the font, one alignment button from the alignment; from the decimal text
    // of the ComTag: print flag = second character "1", shrink flag = third character "1", tab
    // order = characters 4 to 6 ("0" when there are none).
    static ItemFormat read(const DesignItem& box);
    // The box with the format applied: style from the style buttons; alignment left when its
    // button is down, else right, else centre, else left; ComTag = the number of "1", the two
    // flag digits and the tab order formatted "000". A tab order that is not a whole number from 0
    // to 999 leaves the box's ComTag as it was.
    static DesignItem write(const DesignItem& box, const ItemFormat& format);

    // `other` with the controls that differ between `before` and `after` set as in `after`: each
    // style button and each flag on its own, the three alignment buttons together. The tab order
    // stays `other`'s: it belongs to one box.
    static ItemFormat carried(const ItemFormat& before, const ItemFormat& after, const ItemFormat& other);

    static int tag(const DesignItem& box);
    static void setTag(DesignItem& box, int tag) { box.properties.insert(kTagProperty, tag); }
};

} // namespace parvel
