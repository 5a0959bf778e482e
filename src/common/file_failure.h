#pragma once

#include <QString>

class QFileDevice;

namespace parvel {

// Why a file could not be written, in the user's words, for a message that names the file:
// "磁盘空间不足" when the disk is full, else "无法写入" with the reason where it is known
// ("无法写入（文件夹不存在）", "无法写入（没有写入权限）"). The system's own error text goes to
// the log, never to the user.
QString fileWriteFailure(const QString& path, const QFileDevice& file);
// Likewise for a failure the system reported by its error number (errno), for files written by
// other code than a QFile.
QString fileWriteFailure(const QString& path, int systemError);

// Why a file could not be read, likewise: "文件不存在", "没有读取权限", "这是一个文件夹" or
// "无法读取".
QString fileReadFailure(const QString& path, const QFileDevice& file);

} // namespace parvel
