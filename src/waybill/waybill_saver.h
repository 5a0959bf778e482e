#pragma once

#include "common/change_result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

namespace parvel {

class Database;

// The entry window's state as a save reads it: the value of every catalogue item, placed or not,
// by item index (a QString for text and drop-down boxes, a QDate for the calendar item, a bool for
// tick boxes), and which items the chosen template places (the quick saves read placed items only).
struct WaybillDraft
{
    QString templateName;
    QHash<int, QVariant> values;
    QSet<int> placedItems;
};

// How a save ended; done() carries the new waybill's serial or the new contact's code.
struct WaybillSaveResult : ChangeResult
{
    int serial = 0;
    QString contactCode;
};

// The three saving actions of the entry window, each one transaction on the main database:
// the waybill with its new sender and recipient, its serial, the remembered waybill number and
// the log row; or one contact into the quick-save group. Refusals change nothing; a database
// error rolls the whole action back.
class WaybillSaver
{
public:
    // `userCode` signs the log rows; `billName` is the caption of the window saving.
    WaybillSaver(const Database& main, const QString& userCode,
                 const QString& billName = QStringLiteral("快递开单"));

    WaybillSaveResult saveWaybill(const WaybillDraft& draft) const;
    WaybillSaveResult quickSaveSender(const WaybillDraft& draft) const;
    WaybillSaveResult quickSaveRecipient(const WaybillDraft& draft) const;

private:
    const Database& m_main;
    QString m_userCode;
    QString m_billName;
};

} // namespace parvel
