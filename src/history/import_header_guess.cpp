/*
 * Guesses which sheet column feeds each import box, and which row holds the headers, by comparing
 * normalized header texts with a fixed list of names per box. guessImportMapping() walks the boxes
 * in list order and each box's names in order, so earlier boxes and earlier names win a contested
 * column. guessHeaderRow() scores each offered row by how many boxes that guess fills.
 */
#include "history/import_header_guess.h"

#include <QHash>
#include <QSet>

namespace parvel {
namespace {

// Header texts per box, compared after normalizeHeader(). The sender's boxes come first so that
// "发件人手机" is not taken for the recipient's "手机".
const QList<QPair<QString, QStringList>>& headerNames()
{
    // Names must already be in the form normalizeHeader() produces (lower case, ASCII brackets, no
    // spaces), or they never match; "重量(kg)" thus also matches a header "重量（KG）".
    static const QList<QPair<QString, QStringList>> names{
        {QStringLiteral("ZY1"), {"寄件人", "发件人", "发货人", "寄件人姓名", "发件人姓名", "发货人姓名"}},
        {QStringLiteral("ZY2"), {"寄件单位", "发件单位", "发货单位", "寄件公司", "发件公司"}},
        {QStringLiteral("ZY8"),
         {"寄件地址", "发件地址", "发货地址", "寄件人地址", "发件人地址", "发货人地址"}},
        {QStringLiteral("ZY9"), {"寄件人手机", "发件人手机", "发货人手机", "寄件手机", "发件手机"}},
        {QStringLiteral("ZY10"), {"寄件人电话", "发件人电话", "发货人电话", "寄件电话", "发件电话"}},
        {QStringLiteral("DW1"),
         {"收件人", "收货人", "收件人姓名", "收货人姓名", "收件人名称", "收货人名称", "收件姓名", "姓名",
          "客户姓名", "联系人", "买家姓名"}},
        {QStringLiteral("DW2"), {"单位名称", "收件单位", "收货单位", "公司名称", "收件公司", "收货公司"}},
        {QStringLiteral("DW3"), {"目的站", "目的地"}},
        {QStringLiteral("DW4"), {"国家", "收货国家", "收件国家"}},
        {QStringLiteral("DW5"), {"省份", "省", "收货省份", "收件省份", "所在省份", "收货人省份"}},
        {QStringLiteral("DW6"), {"市/县", "城市", "市", "收货城市", "收件城市", "所在城市", "收货人城市"}},
        {QStringLiteral("DW7"), {"区/镇", "区县", "区", "县区", "收货区县", "收件区县", "所在区县"}},
        {QStringLiteral("DW8"),
         {"地址", "收货地址", "收件地址", "详细地址", "收件人地址", "收货人地址", "收货人详细地址",
          "收件人详细地址", "收货详细地址"}},
        {QStringLiteral("DW9"),
         {"手机", "手机号", "手机号码", "联系手机", "收货人手机", "收件人手机", "收件人手机号",
          "收货人手机号", "移动电话"}},
        {QStringLiteral("DW10"), {"电话", "联系电话", "固定电话", "座机", "收货人电话", "收件人电话"}},
        {QStringLiteral("DW11"), {"邮箱", "电子邮箱", "email", "e-mail"}},
        {QStringLiteral("DW12"), {"邮编", "邮政编码", "收货邮编", "收件邮编"}},
        {QStringLiteral("DW13"), {"旺旺", "旺旺号", "买家旺旺", "买家会员名", "买家昵称"}},
        {QStringLiteral("DW14"), {"qq/msn", "qq", "msn"}},
        {QStringLiteral("DW15"), {"客户编码", "客户编号"}},
        {QStringLiteral("XT1"), {"报表名称", "快递公司", "物流公司"}},
        {QStringLiteral("XT2"), {"开单时间", "开单日期", "下单时间", "下单日期", "订单日期", "发货日期"}},
        {QStringLiteral("QT1"),
         {"物品内容", "商品名称", "宝贝名称", "货品名称", "品名", "物品名称", "宝贝标题", "商品标题"}},
        {QStringLiteral("QT2"), {"收件员"}},
        {QStringLiteral("QT3"), {"备注", "买家留言", "卖家备注", "订单备注"}},
        {QStringLiteral("QT4"), {"快递单号", "运单号", "物流单号", "运单号码"}},
        {QStringLiteral("QT5"), {"订单号", "订单编号", "订单号码", "交易号", "外部订单号"}},
        {QStringLiteral("QT6"), {"回单号"}},
        {QStringLiteral("QT7"), {"账号卡号", "月结账号"}},
        {QStringLiteral("QT8"), {"件数", "数量", "商品数量", "宝贝数量"}},
        {QStringLiteral("QT9"), {"重量", "重量(kg)", "重量kg"}},
        {QStringLiteral("QT10"), {"体积"}},
        {QStringLiteral("QT11"), {"总费用", "总金额", "实付款", "实付金额", "订单金额", "买家实际支付金额"}},
        {QStringLiteral("QT12"), {"保价费"}},
        {QStringLiteral("QT13"), {"保价金额"}},
        {QStringLiteral("QT14"), {"包装费"}},
        {QStringLiteral("QT15"), {"加急费"}},
        {QStringLiteral("QT16"), {"运费", "邮费"}},
        {QStringLiteral("QT17"), {"其他费", "其他费用"}},
        {QStringLiteral("QT18"), {"应付款"}},
        {QStringLiteral("QT20"), {"代收款", "代收货款", "代收金额"}},
        {QStringLiteral("ZDY1"), {"自定义01", "自定义1"}},
        {QStringLiteral("ZDY2"), {"自定义02", "自定义2"}},
        {QStringLiteral("ZDY3"), {"自定义03", "自定义3"}},
    };
    return names;
}

// Spaces, a trailing colon or asterisk and full-width brackets do not change what a header
// means; case neither.
QString normalizeHeader(const QString& header)
{
    QString text = header;
    text.remove(QLatin1Char(' ')).remove(QChar(0x3000)).remove(QLatin1Char('\t')).remove(QLatin1Char('\n'));
    text.replace(QChar(0xFF08), QLatin1Char('(')).replace(QChar(0xFF09), QLatin1Char(')'));
    // Loops so that several trailing marks all go; "*收货人 手机：" becomes "收货人手机".
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)) || text.endsWith(QLatin1Char('*')))
        text.chop(1);
    while (text.startsWith(QLatin1Char('*')))
        text.remove(0, 1);
    return text.toLower();
}

} // namespace

ImportMapping guessImportMapping(const QStringList& headers)
{
    QHash<QString, int> columnOfHeader;
    // Filled from the last column back, so when two headers normalize alike the leftmost one's
    // column is the one kept.
    for (int i = headers.size() - 1; i >= 0; --i)
        columnOfHeader.insert(normalizeHeader(headers.at(i)), i + 1);
    ImportMapping mapping;
    // Columns already given to a box, so no column feeds two boxes.
    QSet<int> taken;
    for (const auto& [box, names] : headerNames()) {
        for (const QString& name : names) {
            // value() gives 0 for a name that no header has, which the test below rejects.
            const int column = columnOfHeader.value(name);
            // Example: headers 订单编号, 收货人, 手机 give DW1=2, DW9=3 and QT5=1; when a column is already
            // taken the box goes on to its next name.
            if (column > 0 && !taken.contains(column)) {
                mapping.insert(box, column);
                taken.insert(column);
                break;
            }
        }
    }
    return mapping;
}

int guessHeaderRow(const SheetRows& rows)
{
    int best = 0;
    // Starting at 1 with a strict > means a row must name at least two boxes and a later row wins
    // only by naming more, so ties keep the earlier row.
    qsizetype bestNamed = 1;
    for (qsizetype r = 0; r < rows.size() && r < kHeaderRowsOffered; ++r) {
        const qsizetype named = guessImportMapping(rows.at(r).texts()).size();
        if (named > bestNamed) {
            best = int(r);
            bestNamed = named;
        }
    }
    return best;
}

} // namespace parvel
