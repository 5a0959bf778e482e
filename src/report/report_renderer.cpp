/*
 * Lays a report layout out into pages and paints them. The constructor runs Paginator once, which
 * stacks bands into PlacedBand entries (band index, top, record) per page; painting then walks
 * these entries and draws each visible element relative to its band's top and the left margin.
 * Text and barcode data get placeholders filled from the band's record and the page, page-count
 * and line-number fields. Lengths stay in millimetres until painting scales them by the device's
 * dots per millimetre, so one pagination serves a printer, a PDF and a preview image.
 */
#include "report/report_renderer.h"

#include "common/picture_reader.h"
#include "report/barcode_painter.h"
#include "report/paged_output.h"
#include "report/placeholder_text.h"
#include "report/report_fonts.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextOption>

namespace parvel {

const QString ReportRenderer::kPageNumberField = QStringLiteral("页码");
const QString ReportRenderer::kPageCountField = QStringLiteral("总页数");
const QString ReportRenderer::kLineNumberField = QStringLiteral("行号");

namespace {

using BandKind = ReportBand::Kind;

// Builds the pages band by band: title on the first page, page header on every page, the data
// bands with their records, the summary after the data, the page footer at the foot of each page.
class Paginator
{
public:
    // m_bottom is the paper's height less the bottom margin, and all page-footer heights are
    // summed since every footer prints on every page. E.g. A4 portrait with 10 mm margins and one
    // 10 mm footer: m_bottom 287 mm, body up to 277 mm.
    Paginator(const ReportLayout& layout, const RecordSources& sources, QStringList& problems)
        : m_layout(layout), m_sources(sources), m_problems(problems)
    {
        const ReportPage& page = layout.page;
        m_top = page.marginTop;
        m_bottom = page.paperHeight() - page.marginBottom;
        for (const ReportBand& band : layout.bands)
            if (band.kind == BandKind::PageFooter)
                m_footerHeight += band.height;
    }

    // Master-data bands are laid out one after another (all records of the first, then all of the
    // second), not interleaved; summaries get record -1, so their placeholders find no record.
    QList<ReportPageContent> run()
    {
        startPage();
        for (int i = 0; i < m_layout.bands.size(); ++i) {
            const ReportBand& band = m_layout.bands.at(i);
            if (band.kind == BandKind::MasterData) {
                const int records = recordCount(band);
                for (int r = 0; r < records; ++r)
                    place(i, r);
            }
        }
        for (int i = 0; i < m_layout.bands.size(); ++i)
            if (m_layout.bands.at(i).kind == BandKind::Summary)
                place(i, -1);
        finishPage();
        return m_pages;
    }

private:
    // A band without a source prints once; a named source that is missing prints nothing and is
    // added to the problems list instead of failing.
    int recordCount(const ReportBand& band) const
    {
        if (band.source.isEmpty())
            return 1;
        const RecordSource* source = m_sources.value(band.source);
        if (!source) {
            m_problems << QStringLiteral("数据源“%1”不存在").arg(band.source);
            return 0;
        }
        return source->count();
    }

    void startPage()
    {
        m_pages.append(ReportPageContent{});
        m_y = m_top;
        m_hasBody = false;
        // Title goes only on the first page and the header on every page, both through put()
        // without the room check, so they always start at the top margin.
        for (int i = 0; i < m_layout.bands.size(); ++i) {
            const BandKind kind = m_layout.bands.at(i).kind;
            if ((kind == BandKind::Title && m_pages.size() == 1) || kind == BandKind::PageHeader)
                put(i, -1);
        }
    }

    void finishPage()
    {
        // Footers stack downward from the top of the footer area in layout order, so together they
        // end exactly at m_bottom.
        Length y = m_bottom - m_footerHeight;
        for (int i = 0; i < m_layout.bands.size(); ++i) {
            const ReportBand& band = m_layout.bands.at(i);
            if (band.kind == BandKind::PageFooter) {
                m_pages.last().bands.append(PlacedBand{i, y, -1});
                y += band.height;
            }
        }
    }

    // A body band goes on a new page when it would reach into the footer, unless the page has no
    // body band yet (a band taller than the page is printed, cut, rather than looping forever).
    void place(int band, int record)
    {
        const Length height = m_layout.bands.at(band).height;
        // With the A4 above, a 10 mm band at y 270 mm would end at 280 > 277, so the page is
        // finished and the band starts below the header of a new one. The tiny tolerance keeps a
        // band that ends at the limit, after rounded millimetre sums, on the same page.
        if (m_hasBody && m_y + height > m_bottom - m_footerHeight + Length::mm(1e-6)) {
            finishPage();
            startPage();
        }
        put(band, record);
        m_hasBody = true;
    }

    void put(int band, int record)
    {
        m_pages.last().bands.append(PlacedBand{band, m_y, record});
        m_y += m_layout.bands.at(band).height;
    }

    const ReportLayout& m_layout;
    const RecordSources& m_sources;
    QStringList& m_problems;
    QList<ReportPageContent> m_pages;
    Length m_top;
    Length m_bottom;
    Length m_footerHeight;
    Length m_y;
    bool m_hasBody = false;
};

} // namespace

ReportRenderer::ReportRenderer(ReportLayout layout, RecordSources sources, std::shared_ptr<const void> owner)
    : m_layout(std::move(layout)), m_sources(std::move(sources)), m_owner(std::move(owner))
{
    paginate();
}

void ReportRenderer::paginate()
{
    m_pages = Paginator(m_layout, m_sources, m_problems).run();
}

QPageLayout ReportRenderer::pageLayout(const ReportPage& page)
{
    // ExactMatch keeps the layout's own size instead of letting Qt snap it to a nearby standard
    // size; the size stays in portrait terms and the orientation turns it.
    const QPageSize size(QSizeF(page.width.toMm(), page.height.toMm()), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    const auto orientation = page.orientation == ReportPage::Orientation::Landscape ? QPageLayout::Landscape
                                                                                    : QPageLayout::Portrait;
    // Full-page mode: the origin is the paper's corner, and a printer's minimum margins are
    // never forced onto the layout (they would move every value).
    QPageLayout layout(size, orientation, QMarginsF(), QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

QString ReportRenderer::elementText(const ReportElement& element, const PlacedBand& placed,
                                    int pageIndex) const
{
    // A verbatim text is returned untouched, so brackets in it are never taken as placeholders.
    if (!element.fillFields)
        return element.text;
    const ReportBand& band = m_layout.bands.at(placed.band);
    const RecordSource* source = band.source.isEmpty() ? nullptr : m_sources.value(band.source);
    // Page, page-count and line-number names win over record fields of the same name; the line
    // number is 1-based and exists only for a band placed with a record.
    return fillPlaceholders(element.text, [&](const QString& name) -> QVariant {
        if (name == kPageNumberField)
            return pageIndex + 1;
        if (name == kPageCountField)
            return pageCount();
        if (name == kLineNumberField && placed.record >= 0)
            return placed.record + 1;
        // Non-data bands (record -1) and bands without a source resolve no record fields, so their
        // placeholders stay as written.
        return source && placed.record >= 0 ? source->value(placed.record, name) : QVariant();
    });
}

void ReportRenderer::paintPage(QPainter& painter, int index) const
{
    if (index < 0 || index >= m_pages.size())
        return;
    // Only the X resolution is used, for both axes; e.g. a 1200 dpi device gives about 47.2 dots
    // per millimetre.
    const double dotsPerMm = painter.device()->logicalDpiX() / Length::kMillimetresPerInch;
    for (const PlacedBand& placed : m_pages.at(index).bands)
        for (const ReportElement& element : m_layout.bands.at(placed.band).elements)
            if (element.visible)
                paintElement(painter, element, placed, index, dotsPerMm);
}

QRectF ReportRenderer::elementBox(const ReportElement& element, const PlacedBand& placed,
                                  double dotsPerMm) const
{
    // Placed tops already include the top margin, while the left margin is added here, so a
    // negative left margin shifts every element left.
    const Length left = m_layout.page.marginLeft + element.left;
    const Length top = placed.top + element.top;
    return QRectF(left.toMm() * dotsPerMm, top.toMm() * dotsPerMm, element.width.toMm() * dotsPerMm,
                  element.height.toMm() * dotsPerMm);
}

QRectF ReportRenderer::textArea(const ReportElement& element, const QRectF& box, double dotsPerMm)
{
    return box.adjusted(element.paddingLeft.toMm() * dotsPerMm, element.paddingTop.toMm() * dotsPerMm,
                        -element.paddingRight.toMm() * dotsPerMm, 0);
}

QTextOption ReportRenderer::textOption(const ReportElement& element)
{
    QTextOption option(horizontalAlignment(element.align) | Qt::AlignTop);
    // A word wider than the box breaks anywhere, so a Chinese line without spaces still wraps at
    // the box's width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

void ReportRenderer::paintElement(QPainter& painter, const ReportElement& element, const PlacedBand& placed,
                                  int pageIndex, double dotsPerMm) const
{
    const QRectF box = elementBox(element, placed, dotsPerMm);
    const QString text =
        element.kind == ReportElement::Kind::Text || element.kind == ReportElement::Kind::Barcode
            ? elementText(element, placed, pageIndex)
            : QString();
    // An empty text puts nothing on the page (a form's unfilled boxes): no state to save.
    if (element.kind == ReportElement::Kind::Text && text.isEmpty())
        return;
    // Save and restore keep this element's clip, font, pen and brush from reaching the next one.
    painter.save();
    switch (element.kind) {
    case ReportElement::Kind::Text:
        // Never painted outside its box: a text too long for it is cut at the box's edges.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(reportFont(element.font));
        painter.setPen(element.color);
        painter.drawText(textArea(element, box, dotsPerMm), text, textOption(element));
        break;
    case ReportElement::Kind::Line:
    case ReportElement::Kind::Rectangle: {
        QPen pen(element.color);
        pen.setWidthF(element.penWidth.toMm() * dotsPerMm);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        if (element.kind == ReportElement::Kind::Line)
            painter.drawLine(box.topLeft(), box.bottomRight());
        else
            painter.drawRect(box);
        break;
    }
    case ReportElement::Kind::Picture: {
        const QImage image = PictureReader::reportPicture().read(element.image).image;
        if (!image.isNull())
            painter.drawImage(box, image);
        break;
    }
    case ReportElement::Kind::Barcode: {
        QString error;
        // A barcode that cannot be drawn does not stop the page; its name and reason go to the
        // problems list.
        if (!BarcodePainter::paint(painter, box, element.symbology, text, &error))
            m_problems << QStringLiteral("%1：%2").arg(element.name, error);
        break;
    }
    }
    painter.restore();
}

bool ReportRenderer::print(QPagedPaintDevice& device, QString* error) const
{
    PagedOutput output(device);
    // finish() runs only when add() succeeded; either failure returns false with its reason in
    // error.
    return output.add(*this, error) && output.finish(error);
}

QImage ReportRenderer::pageImage(int index, double dotsPerInch) const
{
    const double dotsPerMm = dotsPerInch / Length::kMillimetresPerInch;
    // Rounded from the printed paper size, at least 1 pixel each way; e.g. A4 portrait at 96 dpi
    // gives 794 × 1123 pixels.
    const QSize size(qMax(1, qRound(m_layout.page.paperWidth().toMm() * dotsPerMm)),
                     qMax(1, qRound(m_layout.page.paperHeight().toMm() * dotsPerMm)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The image's resolution is set to match, so paintPage, which reads the device's logical dpi,
    // scales millimetres the same way.
    const int dotsPerMeter = qRound(dotsPerMm * 1000.0);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintPage(painter, index);
    return image;
}

} // namespace parvel
