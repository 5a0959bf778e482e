#pragma once

#include "history/import_fields.h"

#include <QStringList>

namespace parvel {

// Proposes a mapping from a sheet's header texts (its first row) as web shops and courier
// desks export them: "收货人", "收件人姓名", "手机", "联系电话", "收货地址", "订单编号" ...
// Each sheet column feeds at most one box; a box takes the first column whose header names it.
ImportMapping guessImportMapping(const QStringList& headers);

} // namespace parvel
