#pragma once

#include "common/connection_settings.h"

#include <QString>

namespace parvel {

// What connect.ini says: the frame title and the updater's keys (section EMS), and where the two
// databases live (section Database).
struct ConnectIni
{
    QString title;
    QString updatePath;
    QString procedure;
    // Address of the login banner picture; empty (the default) means it is never fetched.
    QString bannerUrl;
    ConnectionSettings mainDatabase;
    ConnectionSettings configDatabase;
    // Empty when the file was missing or sound; otherwise what is wrong, for the user.
    QString error;

    // SQLite files default to data/Tavelo.db and data/config.db of the given data folder.
    static ConnectIni read(const QString& path, const QString& dataDir);
};

} // namespace parvel
