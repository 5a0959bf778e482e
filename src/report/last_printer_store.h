#pragma once

#include <QString>

namespace parvel {

class Database;

// The printer last chosen for a kind of printout (PrintLast.LastPrtName of the configuration
// database, keyed by BillName), proposed the next time. Statements throw SqlError.
class LastPrinterStore
{
public:
    // The key of waybill printing.
    static const QString kWaybill;

    explicit LastPrinterStore(const Database& config) : m_db(config) {}

    // Empty when none was remembered.
    QString read(const QString& billName) const;
    // Keeps the row's other column (the list's print style) as it is.
    void write(const QString& billName, const QString& printerName) const;

private:
    const Database& m_db;
};

} // namespace parvel
