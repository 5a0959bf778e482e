#pragma once

#include <QString>
#include <functional>

namespace parvel {

class Database;

// What the layers above add to a new main database (the demo template), inside the seed's
// transaction.
using NewDatabaseSeed = std::function<void(const Database&)>;

// Fills a main database whose schema exists. A new one (no CONF row yet) gets everything a desk
// needs to start: the item catalogue, the administrator, the CONF row, the default reference
// lists, China's divisions, colours and sizes. An existing one only gets back what the program
// cannot work without (an empty catalogue, a missing administrator); lists the user emptied stay
// empty. A new one also gets `extra`. One transaction; throws SqlError, or std::runtime_error for
// a broken seed resource.
void seedMainDatabase(const Database& db, const QString& programVersion = QStringLiteral("20160506"),
                      const NewDatabaseSeed& extra = {});
// Whether rows the program cannot work without are gone (the item catalogue, the administrator),
// so that seedMainDatabase puts them back. Reads only.
bool lacksIndispensableRows(const Database& db);
// Adds the layout rows that windows write without creating them first ("登录向导", "主窗体").
void seedConfigurationDatabase(const Database& db);

} // namespace parvel
