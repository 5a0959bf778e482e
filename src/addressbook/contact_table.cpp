/*
 * Describes the recipient and sender address books and derives from each the column list, grid
 * captions and search items that the list windows use. `of` hands out one of two function-local
 * constants, and the constructor is private, so every caller shares those two instances.
 * columns(), headers() and searchColumn() all walk fields 1..kFieldCount in the same order. That
 * keeps header i and search item i on the same field, with the two trailing items both searching
 * PinYin.
 */
#include "addressbook/contact_table.h"

#include <utility>

namespace parvel {

ContactTable::ContactTable(ContactKind kind, QString table, QString prefix, QString title, QString rootName,
                           QString pickerTitle)
    : m_kind(kind), m_table(std::move(table)), m_prefix(std::move(prefix)), m_title(std::move(title)),
      m_rootName(std::move(rootName)), m_pickerTitle(std::move(pickerTitle))
{
}

const ContactTable& ContactTable::of(ContactKind kind)
{
    // Each constant is built on the first call to of() and then reused for the rest of the run.
    static const ContactTable recipients(ContactKind::Recipient, QStringLiteral("Btype"),
                                         QStringLiteral("DW"), QStringLiteral("收件人资料"),
                                         QStringLiteral("全部收件人"), QStringLiteral("收件人选择"));
    static const ContactTable senders(ContactKind::Sender, QStringLiteral("Ztype"), QStringLiteral("ZY"),
                                      QStringLiteral("寄件人资料"), QStringLiteral("全部寄件人"),
                                      QStringLiteral("职员选择"));
    // Any kind other than Recipient yields the senders description.
    return kind == ContactKind::Recipient ? recipients : senders;
}

QStringList ContactTable::columns() const
{
    // ContactTree::insertRow binds its values in exactly this order (code, group, position, group
    // flag, name, fields 2..16, initials), so reordering these columns would misplace inserted
    // values.
    QStringList list{QStringLiteral("FLCode"), QStringLiteral("FLGroup"), QStringLiteral("PaLi"),
                     QStringLiteral("YN")};
    for (int n = 1; n <= kFieldCount; ++n)
        list << fieldColumn(n);
    list << QStringLiteral("PinYin");
    return list;
}

QString ContactTable::fieldCaption(int n) const
{
    // Indexed by n - 1; the third entry stays empty because fieldCaption answers field 3 by kind
    // before reaching this list.
    static const QStringList captions{
        QStringLiteral("联系人"),   QStringLiteral("单位名称"), QString(),
        QStringLiteral("国家"),     QStringLiteral("地区(省)"), QStringLiteral("地区(市)"),
        QStringLiteral("地区(区)"), QStringLiteral("地址"),     QStringLiteral("手机"),
        QStringLiteral("电话"),     QStringLiteral("邮箱"),     QStringLiteral("邮编"),
        QStringLiteral("旺旺"),     QStringLiteral("QQ/MSN"),   QStringLiteral("客户编码"),
        QStringLiteral("备注")};
    if (n == 3)
        return m_kind == ContactKind::Recipient ? QStringLiteral("目的站") : QStringLiteral("始发站");
    // QStringList::value gives an empty caption for any n outside 1..16, e.g. 0 or 17.
    return captions.value(n - 1);
}

QStringList ContactTable::headers() const
{
    QStringList list;
    for (int n = 1; n <= kFieldCount; ++n)
        list << fieldCaption(n);
    list << QStringLiteral("拼音码") << QStringLiteral("搬迁");
    return list;
}

QString ContactTable::searchColumn(int item) const
{
    // For example, item 0 gives "DW1" for recipients and item 15 gives "DW16".
    if (item >= 0 && item < kFieldCount)
        return fieldColumn(item + 1);
    // "拼音码" and the move column both search the pinyin initials.
    if (item == kFieldCount || item == kFieldCount + 1)
        return QStringLiteral("PinYin");
    return {};
}

QString ContactTable::searchItemText(int item) const
{
    // headers() has 18 entries, so an item outside 0..17 yields an empty header and then an empty
    // text rather than "按【】查询".
    const QString header = headers().value(item);
    return header.isEmpty() ? QString() : QStringLiteral("按【") + header + QStringLiteral("】查询");
}

} // namespace parvel
