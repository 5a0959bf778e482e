/*
 * Chooses the folder the program works in and derives every data path from it. resolve() tries, in
 * order, a --home argument, an environment value, the executable's folder when it holds
 * connect.ini, and finally the per-user data folder. ensureFolders() creates the home and its
 * subfolders and removes group and other access from them and from the files in some of them.
 * keepPrivate() only removes rights, and only where the user may write.
 */
#include "common/app_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace parvel {
namespace {

QString homeArgument(const QStringList& arguments)
{
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // A "--home" with nothing after it is skipped, and the search goes on.
        if (arg == QLatin1String("--home") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        if (arg.startsWith(QLatin1String("--home=")))
            return arg.mid(7);
    }
    return {};
}

} // namespace

// A relative path is resolved against the current folder and cleaned, so equal folders give equal
// paths.
AppHome::AppHome(const QString& path) : m_path(QDir::cleanPath(QDir(path).absolutePath())) {}

AppHome AppHome::resolve(const QStringList& arguments, const QString& environmentHome,
                         const QString& executableDir, const QString& userDataDir)
{
    const QString fromArgument = homeArgument(arguments);
    if (!fromArgument.isEmpty())
        return AppHome(fromArgument);
    if (!environmentHome.isEmpty())
        return AppHome(environmentHome);
    if (!executableDir.isEmpty() &&
        QFileInfo::exists(QDir(executableDir).filePath(QStringLiteral("connect.ini"))))
        return AppHome(executableDir);
    return AppHome(userDataDir);
}

AppHome AppHome::fromProcess(const QStringList& arguments)
{
    return resolve(arguments, qEnvironmentVariable("PARVEL_HOME"), QCoreApplication::applicationDirPath(),
                   QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
}

QString AppHome::filePath(const QString& relative) const
{
    return QDir(m_path).filePath(relative);
}

bool AppHome::ensureFolders(QString* error) const
{
    // Every folder holds names, addresses and phones (data/ password hashes too): a new one is
    // open to its owner only, and one made by an older version is closed to others here.
    const QStringList folders{m_path, dataDir(), reportDir(), picturesDir(), backupDir()};
    for (const QString& folder : folders) {
        // mkpath also succeeds when the folder already exists.
        if (!QDir().mkpath(folder)) {
            if (error)
                *error = QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(folder));
            return false;
        }
        keepPrivate(folder);
    }
    // Only files in data, report and backup are tightened; files in the pictures folder and in the
    // home itself are left as they are.
    for (const QString& folder : {dataDir(), reportDir(), backupDir()})
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            keepPrivate(file.filePath());
    return true;
}

void AppHome::keepPrivate(const QString& path)
{
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    // Only what this user owns (and may change) is touched; a failure leaves it as it was.
    if ((permissions & others) != 0 && QFileInfo(path).isWritable())
        QFile::setPermissions(path, permissions & ~others);
}

} // namespace parvel
