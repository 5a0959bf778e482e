#pragma once

#include <QString>
#include <QStringList>

namespace parvel {

// The two address books share one layout: recipients in Btype (fields DW1..DW16), senders, who
// are also the staff list, in Ztype (ZY1..ZY16).
enum class ContactKind { Recipient, Sender };

// Everything that tells the two tables apart. Table and column names come from here only, never
// from user input, so they may be written into statements.
class ContactTable
{
public:
    static constexpr int kFieldCount = 16;
    // Search items of the list window: fields 1..16, "拼音码", "搬迁" (which also searches PinYin).
    static constexpr int kSearchItemCount = 18;

    static const ContactTable& of(ContactKind kind);
    static const ContactTable& recipients() { return of(ContactKind::Recipient); }
    static const ContactTable& senders() { return of(ContactKind::Sender); }

    ContactKind kind() const { return m_kind; }
    QString table() const { return m_table; }   // "Btype" / "Ztype"
    QString prefix() const { return m_prefix; } // "DW" / "ZY"
    QString title() const { return m_title; }   // "收件人资料" / "寄件人资料": windows and log rows
    QString rootName() const { return m_rootName; }       // "全部收件人" / "全部寄件人"
    QString pickerTitle() const { return m_pickerTitle; } // "收件人选择" / "职员选择"

    // Column of field n (1..16): "DW1".."DW16" / "ZY1".."ZY16".
    QString fieldColumn(int n) const { return m_prefix + QString::number(n); }
    // Every column in the order ContactStore reads them.
    QStringList columns() const;
    QString columnList() const { return columns().join(QLatin1Char(',')); }
    // Grid headers of the fields 1..16 followed by "拼音码" and "搬迁" (18 captions).
    QStringList headers() const;
    // Caption of field n (1..16); field 3 is "目的站" for recipients, "始发站" for senders.
    QString fieldCaption(int n) const;
    // Column searched by search item i (0..17); empty for an item out of range.
    QString searchColumn(int item) const;
    // The drop-down text of search item i: "按【" + header + "】查询".
    QString searchItemText(int item) const;
    // Reference list (Qtype.DataType) that field 3 takes its values from.
    QString stationList() const { return fieldCaption(3); }

private:
    ContactTable(ContactKind kind, QString table, QString prefix, QString title, QString rootName,
                 QString pickerTitle);

    ContactKind m_kind;
    QString m_table;
    QString m_prefix;
    QString m_title;
    QString m_rootName;
    QString m_pickerTitle;
};

} // namespace parvel
