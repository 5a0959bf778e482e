#pragma once

#include <QDateTime>

namespace parvel {

class Database;

// Sign-off of saved waybills, addressed by PaLi as the history list does. Statements throw
// SqlError; the caller reports it.
class WaybillSignOff
{
public:
    explicit WaybillSignOff(const Database& main) : m_main(main) {}

    // Signs the waybill off at the database's clock and returns the time written (invalid when
    // no waybill has this key).
    QDateTime signNow(int paLi) const;
    // Signs it off at a time read elsewhere (a tracking page). False when no row has this key.
    bool signAt(int paLi, const QDateTime& when) const;
    // Takes the sign-off back. False when no row has this key.
    bool unsign(int paLi) const;

private:
    const Database& m_main;
};

} // namespace parvel
