#include "waybill/waybill_list_saver.h"

#include "db/database.h"
#include "db/write_retry.h"
#include "waybill/item_catalogue.h"
#include "waybill/template_store.h"
#include "waybill/waybill_numbering.h"
#include "waybill/waybill_saver.h"

#include <QHash>
#include <optional>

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

// The numbering of one template through a list: read once under the template's numbering lock,
// carried on in memory from waybill to waybill, and written once after the last one. (Writing it
// after every waybill made PostgreSQL walk one more version of the template's row at every read:
// the list took time with the square of its length.)
class ListNumbering
{
public:
    explicit ListNumbering(const Database& db) : m_db(db) {}

    // Numbers the waybill when it has no number and its template numbers its waybills.
    void number(WaybillRecord& waybill, int row)
    {
        Template& numbering = templateOf(waybill.templateName());
        if (!numbering.rule)
            return;
        if (waybill.itemValue(ItemCatalogue::kWaybillNumber).toString().isEmpty()) {
            const WaybillNumberResult number = WaybillNumbering::next(*numbering.rule);
            if (!number.ok())
                throw RowStopped{stopped(ChangeResult::Status::Refused, row, number.error)};
            waybill.setItemValue(ItemCatalogue::kWaybillNumber, number.number);
        }
    }

    // After the waybill is saved: its number becomes the template's current one, as a single
    // save's rememberWaybillNumber() would make it.
    void remember(const WaybillRecord& waybill)
    {
        Template& numbering = templateOf(waybill.templateName());
        if (!numbering.rule || !numbering.rule->autoNumber)
            return;
        const QString running =
            WaybillNumbering::runningPart(waybill.itemValue(ItemCatalogue::kWaybillNumber).toString(),
                                          numbering.rule->prefix, numbering.rule->suffix);
        if (running.isEmpty())
            return;
        numbering.rule->currentNumber = running;
        numbering.last = waybill.itemValue(ItemCatalogue::kWaybillNumber).toString();
    }

    // Writes each template's current number, once.
    void write() const
    {
        for (auto it = m_templates.cbegin(); it != m_templates.cend(); ++it)
            if (!it->last.isEmpty())
                rememberWaybillNumber(m_db, it.key(), it->last);
    }

private:
    struct Template
    {
        std::optional<NumberingRule> rule;
        QString last;
    };

    Template& templateOf(const QString& name)
    {
        auto it = m_templates.find(name);
        if (it == m_templates.end()) {
            // The current number is read under the template's numbering lock: a desk saving a
            // file of the same template at the same time continues after this one's last number.
            lockWaybillNumbering(m_db, name);
            it = m_templates.insert(name, {TemplateStore(m_db).readNumberingRule(name), {}});
        }
        return *it;
    }

    const Database& m_db;
    QHash<QString, Template> m_templates;
};

// Numbers the waybill and saves it.
QStringList saveRow(const WaybillSaver& saver, ListNumbering& numbering, WaybillRecord& waybill, int row)
{
    numbering.number(waybill, row);
    const WaybillSaveResult saved = saver.saveInTransaction(waybill, false);
    if (!saved.done())
        throw RowStopped{stopped(saved.status, row, saved.message)};
    numbering.remember(waybill);
    return saved.notices;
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
    QStringList notices;
    int row = -1;
    try {
        write_retry::runInTransaction(m_main, [&] {
            // A retried transaction starts again from the records as they were handed in.
            saving = waybills;
            notices.clear();
            ListNumbering numbering(m_main);
            for (row = 0; row < saving.size(); ++row) {
                notices << saveRow(saver, numbering, saving[row], row);
                if (progress)
                    progress(row + 1);
            }
            row = -1;
            numbering.write();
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
