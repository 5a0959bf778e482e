#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace parvel::test {

// A small file system of its own (tmpfs) that a test fills to the last byte, to see how a writer
// copes with a full disk. Mounting needs root; elsewhere mounted() is false and the test skips.
class FullDisk
{
public:
    explicit FullDisk(int kilobytes = 1024);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }
    // Fills the space left with a filler file; true when no byte is left.
    bool fill() const;
    // The names of the files in it, filler included.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace parvel::test
