/*
 * Adds one CaZuLog row per call. The row holds the user code, computerName(), the head and bill
 * names, six values and the time from the database dialect's "now" expression. The AppContext
 * overload takes the main database and user code from the context.
 */
#include "shell/operation_log.h"

#include "common/text_helpers.h"
#include "db/data_module.h"
#include "db/database.h"
#include "shell/app_context.h"

namespace parvel {

void writeOperationLog(const Database& main, const QString& userCode, const QString& headName,
                       const QString& billName, const QStringList& values)
{
    // Built once. %1 is filled in on each call with the dialect's time expression as SQL text, not
    // as a bound value.
    static const QString sql = QStringLiteral(
        "INSERT INTO CaZuLog(CZFLCode,CoPuName,HeadName,BillName,Val1,Val2,Val3,Val4,Val5,Val6,SQLDateTime)"
        "VALUES(?,?,?,?,?,?,?,?,?,?,%1)");
    QVariantList params{userCode, computerName(), headName, billName};
    // Always sends exactly six values: missing ones are empty strings, and values past the sixth
    // are dropped.
    for (int i = 0; i < 6; ++i)
        params << values.value(i);
    main.exec(sql.arg(main.dialect().now()), params);
}

void writeOperationLog(const AppContext& context, const QString& headName, const QString& billName,
                       const QStringList& values)
{
    // Calls context.data() without a null check, so it needs a data module to be set.
    writeOperationLog(context.data()->main(), context.currentUserCode(), headName, billName, values);
}

} // namespace parvel
