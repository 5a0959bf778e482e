#pragma once

namespace parvel {

class Database;

// Deletes a saved waybill from the history list, addressed by PaLi. Throws SqlError.
class WaybillRemoval
{
public:
    explicit WaybillRemoval(const Database& main) : m_main(main) {}

    // False when no waybill has this key (another desk deleted it).
    bool remove(int paLi) const;

private:
    const Database& m_main;
};

} // namespace parvel
