#pragma once

#include "report/record_source.h"
#include "report/report_layout.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QStringList>
#include <QTextOption>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace parvel {

// A band placed on a page: which band, its top from the paper's edge, and the record it shows.
struct PlacedBand
{
    int band = 0;
    Length top;
    int record = -1;
};

struct ReportPageContent
{
    QList<PlacedBand> bands;
};

// Lays a report out into pages and paints them; the one renderer of preview images, printers
// and PDF files. Positions are taken from the paper's edge (the page margins of the layout are
// part of the content's placement), so a device must print the full page: pageLayout() has no
// device margins, and a QPrinter needs setFullPage(true).
class ReportRenderer
{
public:
    // The name the pages use for page numbers, page count and the record's line number.
    static const QString kPageNumberField;
    static const QString kPageCountField;
    static const QString kLineNumberField;

    // Paginates at once. The sources must outlive the renderer, unless `owner` keeps them alive
    // (the renderer and its copies then share it).
    ReportRenderer(ReportLayout layout, RecordSources sources = {}, std::shared_ptr<const void> owner = {});

    const ReportLayout& layout() const { return m_layout; }
    int pageCount() const { return int(m_pages.size()); }
    const QList<ReportPageContent>& pages() const { return m_pages; }
    // Problems met while laying out or painting (a band naming a source that does not exist, a
    // barcode that cannot be encoded), one line each; painting goes on without the item.
    QStringList problems() const { return m_problems; }

    // The device page for the layout's paper: exact size, orientation, no margins.
    static QPageLayout pageLayout(const ReportPage& page);

    // Paints page `index` with the painter's device resolution, the origin at the paper's
    // top-left corner.
    void paintPage(QPainter& painter, int index) const;
    // Sets the device's page and paints every page; false with a reason when the device cannot
    // take the page or cannot be painted on.
    bool print(QPagedPaintDevice& device, QString* error = nullptr) const;
    // Page `index` as a white image at `dotsPerInch` (96 = natural size).
    QImage pageImage(int index, double dotsPerInch = 96.0) const;

    // Where a text element's box and its text area (inside the padding) lie on a page, in device
    // dots; and how its text is laid out there. Painting and the overflow check share them.
    QRectF elementBox(const ReportElement& element, const PlacedBand& placed, double dotsPerMm) const;
    static QRectF textArea(const ReportElement& element, const QRectF& box, double dotsPerMm);
    static QTextOption textOption(const ReportElement& element);

    // The text an element shows on a placed band, placeholders filled.
    QString elementText(const ReportElement& element, const PlacedBand& placed, int pageIndex) const;

private:
    void paginate();
    void paintElement(QPainter& painter, const ReportElement& element, const PlacedBand& placed,
                      int pageIndex, double dotsPerMm) const;

    ReportLayout m_layout;
    RecordSources m_sources;
    std::shared_ptr<const void> m_owner;
    QList<ReportPageContent> m_pages;
    mutable QStringList m_problems;
};

} // namespace parvel
