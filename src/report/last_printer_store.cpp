/*
 * Reads and writes PrintLast.LastPrtName by BillName.
 */
#include "report/last_printer_store.h"

#include "db/database.h"

namespace parvel {

const QString LastPrinterStore::kWaybill = QStringLiteral("KDD");

QString LastPrinterStore::read(const QString& billName) const
{
    return m_db.scalar(QStringLiteral("SELECT LastPrtName FROM PrintLast WHERE BillName=?"), {billName})
        .toString();
}

void LastPrinterStore::write(const QString& billName, const QString& printerName) const
{
    Transaction transaction(m_db);
    // Updates first and inserts only when no row matched, inside one transaction, so an existing
    // row keeps its other columns and a new key gets a single row.
    if (m_db.exec(QStringLiteral("UPDATE PrintLast SET LastPrtName=? WHERE BillName=?"),
                  {printerName, billName}) == 0)
        m_db.exec(QStringLiteral("INSERT INTO PrintLast(BillName,LastPrtName) VALUES(?,?)"),
                  {billName, printerName});
    transaction.commit();
}

} // namespace parvel
