#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace parvel {

// A waybill field the Excel import can fill: its mapping box, the box's label and its
// ExpressList column.
struct ImportField
{
    QString box;
    QString label;
    QString column;
};

// Which sheet column (1-based) feeds each box; a box that is missing or 0 is not imported.
using ImportMapping = QMap<QString, int>;
// The sheet columns a mapping reads, 0-based.
QList<int> mappedColumns(const ImportMapping& mapping);

// The fields in the order they are written: 报表名称, 寄件人, 收件人, then ZY2..ZY15,
// DW2..DW15, 开单时间, QT1..QT18, QT20 and ZDY1..ZDY3.
const QList<ImportField>& importFields();
// The group a box is shown in: "收件人资料", "寄件人资料" or "" for the others.
QString importFieldGroup(const QString& box);

} // namespace parvel
