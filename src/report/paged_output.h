#pragma once

#include <QPainter>
#include <QString>

class QPagedPaintDevice;

namespace parvel {

class ReportRenderer;

// Several reports, one after the other, onto one paged device (a PDF file, a printer job): each
// page takes its own report's paper, so waybills of different templates can share a job.
class PagedOutput
{
public:
    explicit PagedOutput(QPagedPaintDevice& device) : m_device(device) {}
    ~PagedOutput();
    PagedOutput(const PagedOutput&) = delete;
    PagedOutput& operator=(const PagedOutput&) = delete;

    // Adds every page of the report; false with the reason when the device refuses the paper,
    // cannot be opened or cannot start a new page.
    bool add(const ReportRenderer& renderer, QString* error = nullptr);
    // Ends the job (writes the file, sends the printer job); false when that fails or nothing
    // was added.
    bool finish(QString* error = nullptr);
    int pagesWritten() const { return m_pages; }

private:
    bool startPage(const ReportRenderer& renderer, QString* error);

    QPagedPaintDevice& m_device;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace parvel
