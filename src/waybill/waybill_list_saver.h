#pragma once

#include "common/change_result.h"
#include "waybill/waybill_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace parvel {

class Database;

// How saving a list of waybills ended: all saved, or none, with the row (counted from 0) whose
// refusal or failure stopped it (-1 when no single row is to blame, as a failed commit).
struct WaybillListSaveResult : ChangeResult
{
    int row = -1;
    // Saved, but new contacts were left out of the address book (its quick-save group is full).
    QStringList notices;
};

// Saves many waybills as one, as the entry window saves each (new senders and recipients into
// the quick-save group, serials, the template's number, a log row per waybill), all in one
// write transaction: a refused or failing row leaves nothing of the list. A waybill without a
// number gets the template's next one when the template numbers its waybills, so the numbers of
// the list follow each other.
class WaybillListSaver
{
public:
    WaybillListSaver(const Database& main, const QString& userCode,
                     const QString& billName = QStringLiteral("快递开单"));

    // Told the number of rows saved so far after each row (a retried transaction starts again).
    using Progress = std::function<void(int saved)>;

    // On success every record holds its serial and number; otherwise the records are unchanged.
    WaybillListSaveResult save(QList<WaybillRecord>& waybills, const Progress& progress = {}) const;

private:
    const Database& m_main;
    QString m_userCode;
    QString m_billName;
};

} // namespace parvel
