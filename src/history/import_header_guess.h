#pragma once

#include "history/import_fields.h"
#include "spreadsheet/spreadsheet.h"

#include <QStringList>

namespace parvel {

// Proposes a mapping from a sheet's header texts (its first row) as web shops and courier
// desks export them: "收货人", "收件人姓名", "手机", "联系电话", "收货地址", "订单编号" ...
// Each sheet column feeds at most one box; a box takes the first column whose header names it.
ImportMapping guessImportMapping(const QStringList& headers);

// Which of the first kHeaderRowsOffered rows is the header: the first whose texts name the most
// waybill fields (at least two); 0 when none does. A title row above the header ("某某店铺订单",
// merged across the columns) names none and is passed over.
int guessHeaderRow(const SheetRows& rows);
constexpr int kHeaderRowsOffered = 20;

} // namespace parvel
