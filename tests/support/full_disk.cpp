/*
 * Mounts a tmpfs of the requested size over a temporary directory by running the external mount
 * program, and unmounts it in the destructor only if mounting succeeded. fill() then writes one
 * file until the device runs out of space.
 */
#include "full_disk.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace parvel::test {

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // False when the program cannot start, runs past 30 seconds, crashes or exits nonzero.
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace

FullDisk::FullDisk(int kilobytes)
{
    // An invalid temporary directory skips mounting, leaving m_mounted false.
    m_mounted = m_dir.isValid() &&
                run(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), m_dir.path()});
}

FullDisk::~FullDisk()
{
    if (m_mounted)
        run(QStringLiteral("umount"), {m_dir.path()});
}

bool FullDisk::fill() const
{
    QFile filler(filePath(QStringLiteral("filler")));
    // Unbuffered so each write reports the bytes the device actually took.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray block(4096, 'x');
    // Whole 4096-byte blocks go first, then single bytes until none fits.
    while (filler.write(block) == block.size()) {
    }
    // The last partial block.
    while (filler.write(block.left(1)) == 1) {
    }
    // A stop for any other reason, such as a write error that is not ResourceError, gives false.
    return filler.error() == QFileDevice::ResourceError;
}

QStringList FullDisk::files() const
{
    // Hidden entries are listed too, so dot files count.
    return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
}

} // namespace parvel::test
