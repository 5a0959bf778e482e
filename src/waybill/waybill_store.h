#pragma once

#include "waybill/waybill_record.h"

#include <optional>

namespace parvel {

class Database;

// Saved waybills (ExpressList). FLCode is the serial the user sees and PaLi the key the history
// list addresses a waybill by; the store keeps the two equal. Statements throw SqlError.
class WaybillStore
{
public:
    explicit WaybillStore(const Database& db) : m_db(db) {}

    // The serial the next waybill gets: one more than the largest FLCode or PaLi, 1 for the first.
    int nextSerial() const;
    // Appends the waybill with the next serial as both FLCode and PaLi, and today as its day
    // when it has none; sets both on the record and returns the serial. Runs in the caller's
    // transaction (the save adds contacts, the number and the log to the same one). A second
    // desk saving at the same moment waits for this transaction and takes the serial after it;
    // the unique indexes stay as the last guard.
    int insert(WaybillRecord& record) const;
    std::optional<WaybillRecord> read(int serial) const;

private:
    const Database& m_db;
};

} // namespace parvel
