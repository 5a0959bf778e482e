/*
 * Sends Qt's messages to a log file in the home. Until setHome is called the formatted lines are
 * kept in memory; setHome names the file and appends them, and each later message is appended on
 * its own. One mutex guards the kept lines and the path, so messages from different threads are
 * written whole, one after another.
 */
#include "batch/batch_log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <mutex>

namespace parvel::batch_log {

namespace {

const QString kFileName = QStringLiteral("parvel-batch.log");
// Checked only when a write opens the file, so the file can pass it by the lines of that one
// write.
constexpr qint64 kMaxBytes = 1024 * 1024;

std::mutex& lock()
{
    static std::mutex mutex;
    return mutex;
}

QStringList& kept()
{
    static QStringList lines;
    return lines;
}

QString& logFile()
{
    static QString path;
    return path;
}

void append(const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // The folder is created first when the home does not yet exist.
    QDir().mkpath(QFileInfo(logFile()).absolutePath());
    QFile file(logFile());
    // Kept small: a log past its limit starts again.
    const QIODevice::OpenMode mode = file.size() > kMaxBytes ? QIODevice::Truncate : QIODevice::Append;
    // When the file cannot be opened the lines are dropped without any report.
    if (!file.open(QIODevice::WriteOnly | mode | QIODevice::Text))
        return;
    for (const QString& line : lines)
        file.write((line + QLatin1Char('\n')).toUtf8());
}

const char* level(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    // Reached only for a value outside the listed message types.
    return "";
}

void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Each line is the time with milliseconds, the level, the category (or "default") and the
    // message.
    const QString line =
        QStringLiteral("%1 %2 %3: %4")
            .arg(QDateTime::currentDateTime().toString(Qt::ISODateWithMs), QString::fromLatin1(level(type)),
                 QString::fromLatin1(context.category ? context.category : "default"), message);
    // Held across the file write so that lines from two threads never interleave.
    const std::lock_guard<std::mutex> guard(lock());
    if (logFile().isEmpty())
        kept() << line;
    else
        append({line});
}

} // namespace

void install()
{
    qInstallMessageHandler(&handle);
}

void setHome(const QString& homePath)
{
    const std::lock_guard<std::mutex> guard(lock());
    logFile() = QDir(homePath).filePath(kFileName);
    // Lines kept before the home was known are written first, then the list is cleared so they are
    // never written twice.
    append(kept());
    kept().clear();
}

} // namespace parvel::batch_log
