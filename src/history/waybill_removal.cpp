/*
 * Deletes the ExpressList row keyed by PaLi; true only when exec reports a changed row.
 */
#include "history/waybill_removal.h"

#include "db/database.h"

namespace parvel {

bool WaybillRemoval::remove(int paLi) const
{
    return m_main.exec(QStringLiteral("DELETE FROM ExpressList WHERE PaLi=?"), {paLi}) > 0;
}

} // namespace parvel
