/*
 * Turns a failed file read or write into a short reason for the user and logs the system's own
 * error text. Both write overloads reduce their error to a disk-full flag and a text for the log,
 * then share writeFailure, which checks the folder and the target in a fixed order. The read check
 * inspects the path only.
 */
#include "common/file_failure.h"

#include <QDebug>
#include <QFileDevice>
#include <QFileInfo>
#include <QStorageInfo>
#include <cerrno>
#include <cstring>

namespace parvel {

namespace {

QString writeFailure(const QString& path, bool diskFull, const QString& systemText)
{
    qWarning().noquote() << "cannot write" << path << ":" << systemText;
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    // A full disk may refuse the file before a byte is written (its first block).
    if (diskFull || (folder.isDir() && QStorageInfo(folder.absoluteFilePath()).bytesAvailable() == 0))
        return QStringLiteral("磁盘空间不足");
    if (!folder.isDir())
        return QStringLiteral("无法写入（文件夹不存在）");
    if (target.isDir())
        return QStringLiteral("无法写入（这是一个文件夹）");
    // A target that does not exist yet needs only a writable folder; one that exists must itself
    // be writable.
    if (!folder.isWritable() || (target.exists() && !target.isWritable()))
        return QStringLiteral("无法写入（没有写入权限）");
    return QStringLiteral("无法写入");
}

} // namespace

QString fileWriteFailure(const QString& path, const QFileDevice& file)
{
    // Qt reports a full disk as ResourceError, which is taken as the disk-full case.
    return writeFailure(path, file.error() == QFileDevice::ResourceError, file.errorString());
}

QString fileWriteFailure(const QString& path, int systemError)
{
    // ENOSPC (no space) and EDQUOT (quota exceeded) both read as a full disk.
    return writeFailure(path, systemError == ENOSPC || systemError == EDQUOT,
                        QString::fromLocal8Bit(std::strerror(systemError)));
}

QString fileReadFailure(const QString& path, const QFileDevice& file)
{
    qWarning().noquote() << "cannot read" << path << ":" << file.errorString();
    const QFileInfo info(path);
    // Checked in order: a missing path is reported before anything about folders or permissions.
    if (!info.exists())
        return QStringLiteral("文件不存在");
    if (info.isDir())
        return QStringLiteral("这是一个文件夹");
    if (!info.isReadable())
        return QStringLiteral("没有读取权限");
    return QStringLiteral("无法读取");
}

} // namespace parvel
