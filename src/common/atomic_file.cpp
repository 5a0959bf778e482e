#include "common/atomic_file.h"

#include "common/file_failure.h"

#include <QFile>
#include <cerrno>
#include <unistd.h>

namespace parvel {

namespace {

// fsync() on an open file; the system's error number, 0 when the bytes are on the disk.
int syncToDisk(int handle)
{
    if (handle < 0)
        return EBADF;
    while (::fsync(handle) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

} // namespace

// Gathers many small writes (a PDF engine, an image writer) into blocks and passes each block on
// to the file whole (a short write is retried), remembering a failure.
class AtomicFile::CheckedWrites : public QIODevice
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

AtomicFile::AtomicFile(const QString& path) : m_path(path), m_file(path) {}

AtomicFile::~AtomicFile()
{
    m_device.reset();
    if (m_file.isOpen())
        m_file.cancelWriting();
}

bool AtomicFile::open(QString* error)
{
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error);
    m_device = std::make_unique<CheckedWrites>(m_file);
    return true;
}

QIODevice& AtomicFile::device()
{
    return *m_device;
}

bool AtomicFile::failed(QString* error) const
{
    if (m_file.error() == QFileDevice::NoError && !(m_device && m_device->failed()))
        return false;
    if (error)
        *error = fileWriteFailure(m_path, m_file);
    return true;
}

bool AtomicFile::commit(QString* error)
{
    if (!m_device)
        return fail(error);
    m_device->flushBlock();
    if (failed(error)) {
        m_file.cancelWriting(); // the destructor then drops the temporary file
        return false;
    }
    // A file system that allocates late (ext4) reports a full disk only here.
    if (const int syncError = syncToDisk(m_file.handle())) {
        if (error)
            *error = fileWriteFailure(m_path, syncError);
        m_file.cancelWriting();
        return false;
    }
    if (!m_file.commit() || m_file.error() != QFileDevice::NoError)
        return fail(error);
    return true;
}

bool AtomicFile::fail(QString* error)
{
    if (error)
        *error = fileWriteFailure(m_path, m_file);
    return false;
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFile file(path);
    if (!file.open(error))
        return false;
    file.device().write(bytes);
    return file.commit(error);
}

bool syncFileToDisk(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = fileWriteFailure(path, file);
        return false;
    }
    if (const int syncError = syncToDisk(file.handle())) {
        if (error)
            *error = fileWriteFailure(path, syncError);
        return false;
    }
    return true;
}

} // namespace parvel
