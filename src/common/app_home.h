#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

// The folder Parvel works in: connect.ini, data/, report/, Wallbmp/, backup/.
class AppHome
{
public:
    AppHome() = default;
    explicit AppHome(const QString& path);

    // --home DIR (or --home=DIR) first, then PARVEL_HOME, then the executable's folder when it
    // holds connect.ini (a portable install), else the per-user data folder.
    static AppHome resolve(const QStringList& arguments, const QString& environmentHome,
                           const QString& executableDir, const QString& userDataDir);
    // The same, from the running process.
    static AppHome fromProcess(const QStringList& arguments);

    QString path() const { return m_path; }
    QString filePath(const QString& relative) const;
    QString connectIni() const { return filePath(QStringLiteral("connect.ini")); }
    QString dataDir() const { return filePath(QStringLiteral("data")); }
    QString reportDir() const { return filePath(QStringLiteral("report")); }
    QString picturesDir() const { return filePath(QStringLiteral("Wallbmp")); }
    QString backupDir() const { return filePath(QStringLiteral("backup")); }
    QString mainDatabaseFile() const { return filePath(QStringLiteral("data/Tavelo.db")); }
    QString configDatabaseFile() const { return filePath(QStringLiteral("data/config.db")); }
    QString repairScript() const { return filePath(QStringLiteral("data/DB更新.txt")); }

    // Creates the home and its four folders where missing.
    bool ensureFolders(QString* error = nullptr) const;
    // Takes every right of group and others from a file or folder (a no-op where the platform
    // has no such modes or the user may not change them).
    static void keepPrivate(const QString& path);

private:
    QString m_path;
};

} // namespace parvel
