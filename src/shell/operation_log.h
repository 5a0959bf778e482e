#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

class Database;

// One row of the operation log, stamped with the database's clock (not the desk's) and the
// machine's name. Errors are not caught here: the caller's action decides (inside its
// transaction where it has one).
void writeOperationLog(const Database& main, const QString& userCode, const QString& headName,
                       const QString& billName, const QStringList& values = {});

class AppContext;
// The same for the logged-in user of the context.
void writeOperationLog(const AppContext& context, const QString& headName, const QString& billName,
                       const QStringList& values = {});

} // namespace parvel
