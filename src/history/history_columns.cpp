/*
 * Builds the history grid's column captions and the ExpressList field names once and caches them
 * in function-local statics. The captions have 92 entries indexed by grid column. The fields have
 * 91 entries, for columns 1..91, so field(c) reads fields()[c-1] and column 0, the row number, has
 * none. The groups and the design widths use the same grid numbering, so an index here is the same
 * cell number other windows use.
 */
#include "history/history_columns.h"

#include <QFontMetrics>

namespace parvel {
namespace {

// digits pads with zeros: ("勾选", 1, 20, 2) gives 勾选01 to 勾选20, while the default 0 gives unpadded
// names such as ZY1 to ZY18.
QStringList numbered(const QString& prefix, int first, int last, int digits = 0)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << prefix + QStringLiteral("%1").arg(i, digits, 10, QLatin1Char('0'));
    return names;
}

QStringList buildHeaders()
{
    // 6 + 18 + 17 + 21 + 10 + 20 captions make the 92 columns; 快递单号 lands at 6 + 18 + 17 + 3 = 44,
    // matching kWaybillNumber.
    QStringList h{QStringLiteral("行号"),     QStringLiteral("流水号"),   QStringLiteral("报表名称"),
                  QStringLiteral("开单时间"), QStringLiteral("签收时间"), QStringLiteral("已签收")};
    h << QStringLiteral("寄件人") << QStringLiteral("寄件人单位") << QStringLiteral("始发站")
      << QStringLiteral("寄件人国家") << QStringLiteral("寄件人省份") << QStringLiteral("寄件人市县")
      << QStringLiteral("寄件人镇区") << QStringLiteral("寄件人地址") << QStringLiteral("寄件人手机")
      << QStringLiteral("寄件人电话") << QStringLiteral("寄件人邮箱") << QStringLiteral("寄件人邮编")
      << QStringLiteral("寄件人旺旺") << QStringLiteral("寄件人QQ/MSN") << QStringLiteral("寄件客户编码")
      << QStringLiteral("寄件人备注") << QStringLiteral("寄件时间") << QStringLiteral("寄件人签名");
    h << QStringLiteral("收件人") << QStringLiteral("收件人单位") << QStringLiteral("目的站")
      << QStringLiteral("收件人国家") << QStringLiteral("收件人省份") << QStringLiteral("收件人市县")
      << QStringLiteral("收件人镇区") << QStringLiteral("收件人地址") << QStringLiteral("收件人手机")
      << QStringLiteral("收件人电话") << QStringLiteral("收件人邮箱") << QStringLiteral("收件人邮编")
      << QStringLiteral("收件人旺旺") << QStringLiteral("收件人QQ/MSN") << QStringLiteral("收件客户编码")
      << QStringLiteral("收件人备注") << QStringLiteral("收件大头笔");
    h << QStringLiteral("物品内容") << QStringLiteral("收件员") << QStringLiteral("备注")
      << QStringLiteral("快递单号") << QStringLiteral("订单号") << QStringLiteral("回单号")
      << QStringLiteral("账号卡号") << QStringLiteral("件数") << QStringLiteral("重量")
      << QStringLiteral("体积") << QStringLiteral("总费用") << QStringLiteral("保价费")
      << QStringLiteral("保价金额") << QStringLiteral("包装费") << QStringLiteral("加急费")
      << QStringLiteral("运费") << QStringLiteral("其他费") << QStringLiteral("应付款")
      << QStringLiteral("应付款(大写)") << QStringLiteral("代收款") << QStringLiteral("代收款(大写)");
    // The custom columns take grid columns 62..71 and the check columns 72..91.
    h << numbered(QStringLiteral("自定义"), 1, 10, 2) << numbered(QStringLiteral("勾选"), 1, 20, 2);
    return h;
}

QStringList buildFields()
{
    // Starts at grid column 1; this list has no entry for the row-number column 0.
    QStringList f{QStringLiteral("FLCode"), QStringLiteral("ReportName"), QStringLiteral("AddDate"),
                  QStringLiteral("SignTime"), QStringLiteral("Sign")};
    f << numbered(QStringLiteral("ZY"), 1, 18) << numbered(QStringLiteral("DW"), 1, 17)
      << numbered(QStringLiteral("QT"), 1, 21) << numbered(QStringLiteral("ZDY"), 1, 10)
      << numbered(QStringLiteral("GX"), 1, 20);
    return f;
}

} // namespace

QStringList HistoryColumns::headers()
{
    // Built on the first call only.
    static const QStringList headers = buildHeaders();
    return headers;
}

QString HistoryColumns::header(int column)
{
    // value() gives an empty caption for a column outside 0..91.
    return headers().value(column);
}

QStringList HistoryColumns::fields()
{
    static const QStringList fields = buildFields();
    return fields;
}

QString HistoryColumns::field(int column)
{
    // Shifted by one because fields() starts at grid column 1; column 0, a negative column or one
    // past 91 gives empty text.
    return column >= 1 ? fields().value(column - 1) : QString();
}

QList<HistoryColumns::Group> HistoryColumns::groups()
{
    // first and last are grid column numbers, both inclusive.
    return {{QStringLiteral("表头部分"), 1, 5},     {QStringLiteral("寄件人部分"), 6, 23},
            {QStringLiteral("收件人部分"), 24, 39}, {QStringLiteral("其它部分"), 40, 61},
            {QStringLiteral("自定义部分"), 62, 71}, {QStringLiteral("钩选部分"), 72, 91}};
}

QList<int> HistoryColumns::designWidths(const QFontMetrics& metrics)
{
    // Room for a text and the cell's margins on both sides.
    const auto fitting = [&metrics](int width, const QString& text) {
        // Never narrower than the given minimum; the text width plus two average character widths
        // leaves room for both margins.
        return qMax(width, metrics.horizontalAdvance(text) + 2 * metrics.averageCharWidth());
    };
    // 80 pixels for every column not set below.
    QList<int> widths(kCount, 80);
    // Row numbers and serials of a history of ten million waybills.
    widths[kRowNumber] = fitting(50, QStringLiteral("10000000"));
    widths[kSerial] = fitting(60, QStringLiteral("10000000"));
    for (int c : {kSenderMobile, kSenderPhone, kRecipientMobile, kRecipientPhone})
        widths[c] = fitting(80, QStringLiteral("0755-86001234"));
    widths[kTemplate] = 100;
    widths[kSignTime] = 150;
    widths[kSigned] = 50;
    // Grid columns 13 and 31 are the sender's and the recipient's address in the header order.
    widths[13] = widths[31] = 200; // addresses
    widths[kWaybillNumber] = 120;
    for (int c = kFirstCheck; c <= kLastCheck; ++c)
        widths[c] = 50;
    return widths;
}

} // namespace parvel
