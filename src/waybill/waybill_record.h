#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

namespace parvel {

// One saved waybill (an ExpressList row): the serial, the template it was made on, the day it
// was saved, the sign-off, and the value of every catalogue item in its column.
class WaybillRecord
{
public:
    int serial() const { return m_serial; }
    void setSerial(int serial) { m_serial = serial; }
    QString templateName() const { return m_templateName; }
    void setTemplateName(const QString& name) { m_templateName = name; }
    QDate addDate() const { return m_addDate; }
    void setAddDate(const QDate& date) { m_addDate = date; }
    bool isSigned() const { return m_signed; }
    QDateTime signTime() const { return m_signTime; }
    void setSigned(bool on, const QDateTime& when = {})
    {
        m_signed = on;
        m_signTime = when;
    }

    // A text column (ZY1..ZY18, DW1..DW17, QT1..QT21, QY2..QY16, ZDY1..ZDY10); empty when unset.
    QString text(const QString& column) const;
    void setText(const QString& column, const QString& value);
    // The calendar item (QY1).
    QDate calendarDate() const { return m_calendarDate; }
    void setCalendarDate(const QDate& date) { m_calendarDate = date; }
    // Tick box n, 1..20 (GX1..GX20).
    bool ticked(int n) const;
    void setTicked(int n, bool on);

    // The value of catalogue item `index` through its column: a QString, a QDate for the
    // calendar item, a bool for tick boxes; invalid for an index outside the catalogue. Items 0/1
    // and 19/20 read and write the same column.
    QVariant itemValue(int index) const;
    void setItemValue(int index, const QVariant& value);

    // Every item column's value as it is bound into ExpressList (texts, the date as
    // "yyyy-MM-dd" or NULL, tick boxes as bools), in ItemCatalogue::savedColumns() order.
    QVariantList columnValues() const;
    // Fills the item columns from values in savedColumns() order, as read from ExpressList.
    void setColumnValues(const QVariantList& values);

    bool operator==(const WaybillRecord&) const = default;

private:
    int m_serial = 0;
    QString m_templateName;
    QDate m_addDate;
    bool m_signed = false;
    QDateTime m_signTime;
    QHash<QString, QString> m_texts;
    QDate m_calendarDate;
    quint32 m_ticks = 0;
};

} // namespace parvel
