/*
 * Writes a PDF through m_file. open() creates the writer on the file's device, the pages are
 * painted through that writer, and commit() destroys the writer before committing the file.
 */
#include "report/pdf_file.h"

#include "report/paged_output.h"
#include "report/report_renderer.h"

#include <QPdfWriter>

namespace parvel {

PdfFile::PdfFile(const QString& path, const QString& title) : m_title(title), m_file(path) {}

PdfFile::~PdfFile() = default;

bool PdfFile::open(QString* error)
{
    if (!m_file.open(error))
        return false;
    m_writer = std::make_unique<QPdfWriter>(&m_file.device());
    m_writer->setResolution(kResolution);
    m_writer->setTitle(m_title);
    m_writer->setCreator(QStringLiteral("Parvel"));
    return true;
}

QPagedPaintDevice& PdfFile::device()
{
    return *m_writer;
}

bool PdfFile::failed(QString* error) const
{
    return m_file.failed(error);
}

bool PdfFile::commit(QString* error)
{
    // The writer ends the file when it goes.
    m_writer.reset();
    return m_file.commit(error);
}

bool PdfFile::write(const ReportRenderer& renderer, const QString& path, QString* error)
{
    PdfFile file(path, renderer.layout().name);
    if (!file.open(error))
        return false;
    {
        PagedOutput output(file.device());
        QString outputError;
        const bool painted = output.add(renderer, &outputError) && output.finish(&outputError);
        // A failure recorded by the file takes precedence over the painting error; in either case
        // nothing is committed.
        if (file.failed(error))
            return false;
        if (!painted) {
            if (error)
                *error = outputError;
            return false;
        }
    }
    return file.commit(error);
}

} // namespace parvel
