#pragma once

#include "report/report_layout.h"

#include <QImage>
#include <QRect>
#include <QString>
#include <QVariantMap>

namespace parvel {

// One item on a design page: a text box or a picture, at a box in design pixels (1/96 inch) from
// the page's top-left corner. Items are known by their names, which are unique in a document.
struct DesignItem
{
    enum class Kind { Text, Picture };

    QString name;
    Kind kind = Kind::Text;
    // What the canvas shows in a text box.
    QString text;
    QImage picture;
    QRect box;
    bool visible = true;
    // Items that cannot be taken off the page (Delete leaves them).
    bool removable = true;
    ReportFont font;
    ReportElement::Align align = ReportElement::Align::Left;
    // What the document's owner keeps with the item; the canvas never looks at it.
    QVariantMap properties;

    bool operator==(const DesignItem&) const = default;
};

} // namespace parvel
