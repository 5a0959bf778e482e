#include "waybill/waybill_store.h"

#include "db/database.h"
#include "db/sql_values.h"
#include "waybill/item_catalogue.h"

#include <QSqlQuery>
#include <QStringList>

namespace parvel {
namespace {

// The record columns ahead of the item columns.
const QStringList kHeadColumns{QStringLiteral("FLCode"),     QStringLiteral("PaLi"),
                               QStringLiteral("ReportName"), QStringLiteral("AddDate"),
                               QStringLiteral("Sign"),       QStringLiteral("SignTime")};

QStringList allColumns()
{
    return kHeadColumns + ItemCatalogue::savedColumns();
}

} // namespace

int WaybillStore::nextSerial() const
{
    // PaLi is counted too: the Excel import numbers its rows by PaLi, and both keys must stay free.
    // Each read from the end of its unique index: written as ORDER BY ... LIMIT 1, PostgreSQL
    // takes that path even before it has statistics of the table (a batch's own new rows, a
    // table never analysed), where a MAX() was planned as reading every row.
    const int largestSerial = m_db.largest(QStringLiteral("ExpressList"), QStringLiteral("FLCode")).toInt();
    const int largestKey = m_db.largest(QStringLiteral("ExpressList"), QStringLiteral("PaLi")).toInt();
    return qMax(largestSerial, largestKey) + 1;
}

int WaybillStore::insert(WaybillRecord& record) const
{
    m_db.lockSerial(QStringLiteral("ExpressList"));
    record.setSerial(nextSerial());
    if (!record.addDate().isValid())
        record.setAddDate(QDate::currentDate());
    const QStringList columns = allColumns();
    const QStringList marks(columns.size(), QStringLiteral("?"));
    QVariantList values{record.serial(),           record.serial(),   record.templateName(),
                        sqlDate(record.addDate()), record.isSigned(), sqlDateTime(record.signTime())};
    values << record.columnValues();
    m_db.exec(QStringLiteral("INSERT INTO ExpressList(%1) VALUES(%2)")
                  .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
              values);
    return record.serial();
}

std::optional<WaybillRecord> WaybillStore::read(int serial) const
{
    const QStringList columns = allColumns();
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT %1 FROM ExpressList WHERE FLCode=?").arg(columns.join(QLatin1Char(','))),
        {serial});
    if (!q.next())
        return std::nullopt;
    WaybillRecord record;
    record.setSerial(q.value(0).toInt());
    record.setTemplateName(q.value(2).toString());
    record.setAddDate(readDate(q.value(3)));
    record.setSigned(readBool(q.value(4)), readDateTime(q.value(5)));
    QVariantList items;
    for (int i = int(kHeadColumns.size()); i < columns.size(); ++i)
        items << q.value(i);
    record.setColumnValues(items);
    return record;
}

} // namespace parvel
