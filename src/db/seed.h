#pragma once

#include <QString>

namespace parvel {

class Database;

// Fills a new main database with what a desk needs to start working. Seeds only what is missing.
void seedMainDatabase(const Database& db, const QString& programVersion = QStringLiteral("20160506"));
// Rows the configuration database starts with.
void seedConfigurationDatabase(const Database& db);

} // namespace parvel
