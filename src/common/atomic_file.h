#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <memory>

class QIODevice;

namespace parvel {

// A file written beside its target and put in its place only when it is complete: a failed
// write (a full disk, a missing or closed folder) leaves no half file and whatever was at the path
// before unchanged, and gives the real reason ("磁盘空间不足", "无法写入（没有写入权限）" ...), the
// system's own words going to the log. QSaveFile alone renames a file whose last buffered bytes
// never reached the disk, so writes reach the file unbuffered by it, in blocks, each one checked,
// and the file is synced to the disk before it takes the target's name.
class AtomicFile
{
public:
    explicit AtomicFile(const QString& path);
    // Never committed: the temporary file is dropped.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file beside the target; false with the reason.
    bool open(QString* error);
    // Where to write after open(): writes are gathered into blocks, a failed one is remembered.
    QIODevice& device();
    // True once a write has failed; the reason in `error`.
    bool failed(QString* error) const;
    // Replaces the target with the finished file; false with the reason (the temporary file is
    // removed, the target left as it was).
    bool commit(QString* error);

    // `bytes` as the whole file at `path`, as above.
    static bool write(const QString& path, const QByteArray& bytes, QString* error);

private:
    class CheckedWrites;

    bool fail(QString* error);

    QString m_path;
    QSaveFile m_file;
    std::unique_ptr<CheckedWrites> m_device;
};

// Flushes a finished file that other code wrote and closed to the disk; false, with the reason as
// above, when the disk could not take it.
bool syncFileToDisk(const QString& path, QString* error);

} // namespace parvel
