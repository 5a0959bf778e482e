#include "waybill/waybill_list_saver.h"

#include "db/database.h"
#include "db/write_retry.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_numbering.h"
#include "waybill/waybill_saver.h"

namespace parvel {
namespace {

// A row that stops the list: the transaction is rolled back on the way out.
struct RowStopped
{
    WaybillListSaveResult result;
};

WaybillListSaveResult stopped(ChangeResult::Status status, int row, const QString& message)
{
    WaybillListSaveResult result;
    result.status = status;
    result.row = row;
    result.message = message;
    return result;
}

// Numbers the waybill when it has no number and the template numbers its waybills, and saves it.
void saveRow(const Database& db, const WaybillSaver& saver, WaybillRecord& waybill, int row)
{
    if (waybill.itemValue(ItemCatalogue::kWaybillNumber).toString().isEmpty()) {
        const WaybillNumberResult number = nextWaybillNumber(db, waybill.templateName());
        if (!number.ok())
            throw RowStopped{stopped(ChangeResult::Status::Refused, row, number.error)};
        waybill.setItemValue(ItemCatalogue::kWaybillNumber, number.number);
    }
    const WaybillSaveResult saved = saver.saveInTransaction(waybill);
    if (!saved.done())
        throw RowStopped{stopped(saved.status, row, saved.message)};
}

} // namespace

WaybillListSaver::WaybillListSaver(const Database& main, const QString& userCode, const QString& billName)
    : m_main(main), m_userCode(userCode), m_billName(billName)
{
}

WaybillListSaveResult WaybillListSaver::save(QList<WaybillRecord>& waybills, const Progress& progress) const
{
    const WaybillSaver saver(m_main, m_userCode, m_billName);
    QList<WaybillRecord> saving;
    int row = -1;
    try {
        write_retry::runInTransaction(m_main, [&] {
            // A retried transaction starts again from the records as they were handed in.
            saving = waybills;
            for (row = 0; row < saving.size(); ++row) {
                saveRow(m_main, saver, saving[row], row);
                if (progress)
                    progress(row + 1);
            }
            row = -1;
        });
    } catch (const RowStopped& stop) {
        return stop.result;
    } catch (const SqlError& error) {
        qWarning("waybill list rolled back: %s", error.what());
        return stopped(ChangeResult::Status::Failed, row,
                       write_retry::isBusy(error) ? write_retry::busyMessage()
                                                  : WaybillSaver::failedMessage());
    } catch (const std::exception& error) {
        qWarning("waybill list rolled back: %s", error.what());
        return stopped(ChangeResult::Status::Failed, row, WaybillSaver::failedMessage());
    }
    waybills = saving;
    return {};
}

} // namespace parvel
