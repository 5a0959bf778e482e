#pragma once

#include "common/length.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

namespace parvel {

// Paper of a report: size, orientation and the margins that place the content. A negative left
// or top margin moves the content left or up from the paper's edge (the waybill's overall offset).
struct ReportPage
{
    enum class Orientation { Portrait, Landscape };

    Length width = Length::mm(210.0);
    Length height = Length::mm(297.0);
    Orientation orientation = Orientation::Portrait;
    Length marginLeft;
    Length marginTop;
    Length marginRight;
    Length marginBottom;

    // The paper as it is printed: width and height swapped in landscape.
    Length paperWidth() const { return orientation == Orientation::Portrait ? width : height; }
    Length paperHeight() const { return orientation == Orientation::Portrait ? height : width; }

    bool operator==(const ReportPage&) const = default;
};

struct ReportFont
{
    QString family = QStringLiteral("宋体");
    double pointSize = 11.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const ReportFont&) const = default;
};

// One item on a band, placed relative to the band's top-left corner.
struct ReportElement
{
    enum class Kind { Text, Line, Rectangle, Picture, Barcode };
    enum class Align { Left, Center, Right };

    Kind kind = Kind::Text;
    // Shown in overflow lists and the designer.
    QString name;
    Length left;
    Length top;
    Length width;
    Length height;
    bool visible = true;

    // Text: `[名称]` placeholders are filled from the band's record when fillFields is set; a
    // text taken verbatim (a typed waybill value) leaves it off.
    QString text;
    bool fillFields = true;
    ReportFont font;
    Align align = Align::Left;
    // Inner gaps of a text box; the text is top-aligned inside them and wrapped at the width.
    Length paddingLeft;
    Length paddingRight;
    Length paddingTop;

    // Line (from the top-left to the bottom-right corner of the box) and rectangle outline.
    Length penWidth = Length::mm(0.2);
    QColor color = Qt::black;

    // Picture: the bytes of an image file, scaled into the box.
    QByteArray image;

    // Barcode: a symbology name of barcodeSymbologies() and the data (placeholders allowed).
    QString symbology = QStringLiteral("code128");

    bool operator==(const ReportElement&) const = default;
};

// Qt's horizontal alignment flag of an item's alignment.
inline Qt::Alignment horizontalAlignment(ReportElement::Align align)
{
    switch (align) {
    case ReportElement::Align::Center:
        return Qt::AlignHCenter;
    case ReportElement::Align::Right:
        return Qt::AlignRight;
    case ReportElement::Align::Left:
        break;
    }
    return Qt::AlignLeft;
}

struct ReportBand
{
    enum class Kind { Title, PageHeader, MasterData, PageFooter, Summary };

    Kind kind = Kind::MasterData;
    Length height = Length::mm(10.0);
    // Master data: the record source the band repeats over (once when empty).
    QString source;
    QList<ReportElement> elements;

    bool operator==(const ReportBand&) const = default;
};

// A report layout document: the paper and the bands with their items. Lengths in millimetres.
struct ReportLayout
{
    QString name;
    ReportPage page;
    QList<ReportBand> bands;

    bool operator==(const ReportLayout&) const = default;
};

} // namespace parvel
