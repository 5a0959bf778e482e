#include "report/pdf_file.h"

#include "common/file_failure.h"
#include "report/paged_output.h"
#include "report/report_renderer.h"

#include <QPdfWriter>

namespace parvel {

// Gathers the engine's many small writes into blocks and passes each block on to the file whole
// (a short write is retried), remembering a failure.
class PdfFile::CheckedWrites : public QIODevice
{
public:
    explicit CheckedWrites(QIODevice& file) : m_file(file)
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    bool failed() const { return m_failed; }

    // Writes what is gathered; false once a write has failed.
    bool flushBlock()
    {
        for (qint64 done = 0; done < m_block.size() && !m_failed;) {
            const qint64 written = m_file.write(m_block.constData() + done, m_block.size() - done);
            m_failed = written <= 0;
            done += qMax<qint64>(written, 0);
        }
        m_block.clear();
        return !m_failed;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        m_block.append(data, length);
        if (m_block.size() >= kBlockSize)
            flushBlock();
        return m_failed ? -1 : length;
    }

private:
    static constexpr qsizetype kBlockSize = 256 * 1024;

    QIODevice& m_file;
    QByteArray m_block;
    bool m_failed = false;
};

PdfFile::PdfFile(const QString& path, const QString& title) : m_path(path), m_title(title), m_file(path) {}

PdfFile::~PdfFile()
{
    // Never committed: the writer goes first, then the temporary file is dropped.
    m_writer.reset();
    m_device.reset();
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool PdfFile::open(QString* error)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = fileWriteFailure(m_path, m_file);
        return false;
    }
    m_device = std::make_unique<CheckedWrites>(m_file);
    m_writer = std::make_unique<QPdfWriter>(m_device.get());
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
    if (m_file.error() == QFileDevice::NoError && !(m_device && m_device->failed()))
        return false;
    if (error)
        *error = fileWriteFailure(m_path, m_file);
    return true;
}

bool PdfFile::commit(QString* error)
{
    m_writer.reset();
    if (!m_device) {
        if (error)
            *error = fileWriteFailure(m_path, m_file);
        return false;
    }
    m_device->flushBlock();
    if (failed(error)) {
        m_file.cancelWriting(); // the destructor then drops the temporary file
        return false;
    }
    if (!m_file.commit() || m_file.error() != QFileDevice::NoError) {
        if (error)
            *error = fileWriteFailure(m_path, m_file);
        return false;
    }
    return true;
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
