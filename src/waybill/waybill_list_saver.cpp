#include "waybill/waybill_list_saver.h"

#include "db/database.h"
#include "db/write_retry.h"
#include "waybill/item_catalogue.h"
#include "waybill/waybill_numbering.h"
#include "waybill/waybill_saver.h"

namespace parvel {
namespace {

// From this many waybills on, a list is a bulk change after which the statistics are renewed.
constexpr int kBulkRows = 1000;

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
// Returns the notices of the row (contacts left out of the address book).
QStringList saveRow(const Database& db, const WaybillSaver& saver, WaybillRecord& waybill, int row)
{
    // The current number is read under the template's numbering lock: a desk saving a file of
    // the same template at the same time continues after this one's last number.
    lockWaybillNumbering(db, waybill.templateName());
    if (waybill.itemValue(ItemCatalogue::kWaybillNumber).toString().isEmpty()) {
        const WaybillNumberResult number = nextWaybillNumber(db, waybill.templateName());
        if (!number.ok())
            throw RowStopped{stopped(ChangeResult::Status::Refused, row, number.error)};
        waybill.setItemValue(ItemCatalogue::kWaybillNumber, number.number);
    }
    const WaybillSaveResult saved = saver.saveInTransaction(waybill);
    if (!saved.done())
        throw RowStopped{stopped(saved.status, row, saved.message)};
    return saved.notices;
}

} // namespace

WaybillListSaver::WaybillListSaver(const Database& main, const QString& userCode, const QString& billName)
    : m_main(main), m_userCode(userCode), m_billName(billName)
{
}

WaybillListSaveResult WaybillListSaver::save(QList<WaybillRecord>& waybills) const
{
    const WaybillSaver saver(m_main, m_userCode, m_billName);
    QList<WaybillRecord> saving;
    QStringList notices;
    int row = -1;
    try {
        write_retry::runInTransaction(m_main, [&] {
            // A retried transaction starts again from the records as they were handed in.
            saving = waybills;
            notices.clear();
            for (row = 0; row < saving.size(); ++row)
                notices << saveRow(m_main, saver, saving[row], row);
            row = -1;
        });
    } catch (const RowStopped& stop) {
        return stop.result;
    } catch (const SqlError& error) {
        qWarning("waybill list rolled back: %s", error.what());
        return stopped(ChangeResult::Status::Failed, row, error.userMessage(WaybillSaver::failedMessage()));
    } catch (const std::exception& error) {
        qWarning("waybill list rolled back: %s", error.what());
        return stopped(ChangeResult::Status::Failed, row, WaybillSaver::failedMessage());
    }
    waybills = saving;
    if (waybills.size() >= kBulkRows)
        m_main.analyze({QStringLiteral("ExpressList"), QStringLiteral("Btype"), QStringLiteral("Ztype")});
    WaybillListSaveResult saved;
    saved.notices = notices;
    return saved;
}

} // namespace parvel
