/*
 * Builds, once, the waybill fields the Excel import offers, plus helpers for a mapping. Each box's
 * name equals its ExpressList column except XT1 (ReportName) and XT2 (AddDate), and the label
 * lists hand out labels by position, so their order fixes the box numbers.
 */
#include "history/import_fields.h"

#include <QStringList>

namespace parvel {
namespace {

const QStringList kPartyLabels{QStringLiteral("单位名称"), QStringLiteral("目的站"),  QStringLiteral("国家"),
                               QStringLiteral("省份"),     QStringLiteral("市/县"),   QStringLiteral("区/镇"),
                               QStringLiteral("地址"),     QStringLiteral("手机"),    QStringLiteral("电话"),
                               QStringLiteral("邮箱"),     QStringLiteral("邮编"),    QStringLiteral("旺旺"),
                               QStringLiteral("QQ/MSN"),   QStringLiteral("客户编码")};

const QStringList kOtherLabels{
    QStringLiteral("物品内容"), QStringLiteral("收件员"), QStringLiteral("备注"),
    QStringLiteral("快递单号"), QStringLiteral("订单号"), QStringLiteral("回单号"),
    QStringLiteral("账号卡号"), QStringLiteral("件数"),   QStringLiteral("重量"),
    QStringLiteral("体积"),     QStringLiteral("总费用"), QStringLiteral("保价费"),
    QStringLiteral("保价金额"), QStringLiteral("包装费"), QStringLiteral("加急费"),
    QStringLiteral("运费"),     QStringLiteral("其他费"), QStringLiteral("应付款")};

QList<ImportField> buildFields()
{
    QList<ImportField> fields{
        {QStringLiteral("XT1"), QStringLiteral("报表名称"), QStringLiteral("ReportName")},
        {QStringLiteral("ZY1"), QStringLiteral("寄件人"), QStringLiteral("ZY1")},
        {QStringLiteral("DW1"), QStringLiteral("收件人"), QStringLiteral("DW1")}};
    // The same fourteen party labels serve both sides: ZY2..ZY15 for the sender first, then
    // DW2..DW15 for the recipient.
    for (const QString& prefix : {QStringLiteral("ZY"), QStringLiteral("DW")})
        for (int i = 0; i < kPartyLabels.size(); ++i) {
            const QString name = prefix + QString::number(i + 2);
            fields.append({name, kPartyLabels.at(i), name});
        }
    fields.append({QStringLiteral("XT2"), QStringLiteral("开单时间"), QStringLiteral("AddDate")});
    // The eighteen other labels become QT1..QT18; QT20 is appended by itself after them.
    for (int i = 0; i < kOtherLabels.size(); ++i) {
        const QString name = QStringLiteral("QT") + QString::number(i + 1);
        fields.append({name, kOtherLabels.at(i), name});
    }
    fields.append({QStringLiteral("QT20"), QStringLiteral("代收款"), QStringLiteral("QT20")});
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("ZDY") + QString::number(i);
        // The digit is appended after a literal 0, giving 自定义01..自定义03.
        fields.append({name, QStringLiteral("自定义0") + QString::number(i), name});
    }
    return fields;
}

} // namespace

const QList<ImportField>& importFields()
{
    // Built on first use; a function-local static is initialized only once, even across threads.
    static const QList<ImportField> fields = buildFields();
    return fields;
}

QString importFieldGroup(const QString& box)
{
    if (box.startsWith(QLatin1String("DW")))
        return QStringLiteral("收件人资料");
    if (box.startsWith(QLatin1String("ZY")))
        return QStringLiteral("寄件人资料");
    return {};
}

// Follows the mapping's key order (boxes sorted by name, as QMap keeps them), not sheet order, and
// lists a column twice when two boxes map to it; 0 and negative entries are skipped. Example:
// {DW1: 2, QT4: 0} gives [1].
QList<int> mappedColumns(const ImportMapping& mapping)
{
    QList<int> columns;
    for (const int column : mapping)
        if (column > 0)
            columns << column - 1;
    return columns;
}

} // namespace parvel
