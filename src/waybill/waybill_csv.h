#pragma once

#include "waybill/item_catalogue.h"
#include "waybill/waybill_record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace parvel {

// New waybills from a CSV file: the header row names catalogue items by their names (the
// trailing "▼" of drop-down items may be left off), every further row is one waybill. UTF-8
// (with or without byte-order mark) or GBK; fields in double quotes may hold commas, quotes
// ("") and line breaks. Tick boxes read "√", "1", "是", "yes" and "true" as ticked; the calendar
// item reads "yyyy-MM-dd" (or "yyyy/M/d").
class WaybillCsv
{
public:
    // The waybills of the file on the named template; nullopt with the reason in `error` (an
    // unknown header names the column, a bad value names its row and column).
    static std::optional<QList<WaybillRecord>> read(const QByteArray& bytes,
                                                    const QList<CatalogueItem>& catalogue,
                                                    const QString& templateName, QString* error);
    // The fields of each line; exposed for tests.
    static QList<QStringList> parseRows(const QString& text);
};

} // namespace parvel
