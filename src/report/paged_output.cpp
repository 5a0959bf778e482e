/*
 * Sends rendered pages to a paged device. Each page sets the device's layout from its own report
 * before it starts; the painter begins on the first page, and every later page asks the device for
 * a new page. finish() ends the painter.
 */
#include "report/paged_output.h"

#include "report/report_renderer.h"

#include <QPagedPaintDevice>

namespace parvel {

namespace {

bool failWith(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

PagedOutput::~PagedOutput()
{
    // Ends a painter that is still active when finish() was not reached.
    if (m_painter.isActive())
        m_painter.end();
}

bool PagedOutput::startPage(const ReportRenderer& renderer, QString* error)
{
    const ReportPage& page = renderer.layout().page;
    // The layout is set before begin() or newPage(), so the page that starts takes this report's
    // paper.
    if (!m_device.setPageLayout(ReportRenderer::pageLayout(page)))
        return failWith(error, QStringLiteral("打印设备不接受 %1 × %2 毫米的纸张")
                                   .arg(page.paperWidth().toMm(), 0, 'f', 1)
                                   .arg(page.paperHeight().toMm(), 0, 'f', 1));
    if (m_pages == 0) {
        if (!m_painter.begin(&m_device))
            return failWith(error, QStringLiteral("打印设备无法打开"));
    } else if (!m_device.newPage()) {
        return failWith(error, QStringLiteral("打印设备无法换页"));
    }
    ++m_pages;
    return true;
}

bool PagedOutput::add(const ReportRenderer& renderer, QString* error)
{
    for (int i = 0; i < renderer.pageCount(); ++i) {
        if (!startPage(renderer, error))
            return false;
        renderer.paintPage(m_painter, i);
    }
    return true;
}

bool PagedOutput::finish(QString* error)
{
    if (m_pages == 0)
        return failWith(error, QStringLiteral("没有要打印的页"));
    if (!m_painter.end())
        return failWith(error, QStringLiteral("打印输出无法完成"));
    return true;
}

} // namespace parvel
