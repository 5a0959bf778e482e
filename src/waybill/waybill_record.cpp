/*
 * Keeps a waybill's item values in three stores: texts in a hash keyed by the upper-cased column
 * name, tick boxes as bits of one integer, and the calendar date on its own. itemValue and
 * setItemValue turn a catalogue index into its column through ItemCatalogue and then pick the
 * store by column. columnValues and setColumnValues do the same over savedColumns() for binding to
 * and reading from the database.
 */
#include "waybill/waybill_record.h"

#include "db/sql_values.h"
#include "waybill/item_catalogue.h"

namespace parvel {
namespace {

const QString kCalendarColumn = QStringLiteral("QY1");
const QString kTickPrefix = QStringLiteral("GX");
constexpr int kTickBoxes = ItemCatalogue::kLastTickBox - ItemCatalogue::kFirstTickBox + 1;

// Any column that begins with GX, in either case, is a tick box. Its number is the text after GX,
// so gx12 is box 12; a tail that is not a number reads as 0, which ticked and setTicked ignore.
bool isTickColumn(const QString& column)
{
    return column.startsWith(kTickPrefix, Qt::CaseInsensitive);
}

int tickNumber(const QString& column)
{
    return column.mid(kTickPrefix.size()).toInt();
}

} // namespace

QString WaybillRecord::text(const QString& column) const
{
    // Upper-casing makes zy1 and ZY1 the same column, for reads and for writes.
    return m_texts.value(column.toUpper());
}

void WaybillRecord::setText(const QString& column, const QString& value)
{
    // Unset and empty are one state, so a record equals itself read back.
    if (value.isEmpty())
        m_texts.remove(column.toUpper());
    else
        m_texts.insert(column.toUpper(), value);
}

bool WaybillRecord::ticked(int n) const
{
    // Box n is bit n-1, so ticking box 3 sets the value 4. Numbers outside 1..kTickBoxes read as
    // unticked.
    return n >= 1 && n <= kTickBoxes && (m_ticks & (1u << (n - 1)));
}

void WaybillRecord::setTicked(int n, bool on)
{
    if (n < 1 || n > kTickBoxes)
        return;
    if (on)
        m_ticks |= 1u << (n - 1);
    else
        m_ticks &= ~(1u << (n - 1));
}

QVariant WaybillRecord::itemValue(int index) const
{
    const QString column = ItemCatalogue::columnOf(index);
    if (column.isEmpty())
        return {};
    if (column == kCalendarColumn)
        return m_calendarDate;
    if (isTickColumn(column))
        return ticked(tickNumber(column));
    return text(column);
}

void WaybillRecord::setItemValue(int index, const QVariant& value)
{
    const QString column = ItemCatalogue::columnOf(index);
    if (column.isEmpty())
        return;
    if (column == kCalendarColumn)
        m_calendarDate = readDate(value);
    else if (isTickColumn(column))
        setTicked(tickNumber(column), readBool(value));
    else
        setText(column, value.toString());
}

QVariantList WaybillRecord::columnValues() const
{
    QVariantList values;
    for (const QString& column : ItemCatalogue::savedColumns()) {
        if (column == kCalendarColumn)
            values << sqlDate(m_calendarDate);
        else if (isTickColumn(column))
            values << ticked(tickNumber(column));
        else
            values << text(column);
    }
    return values;
}

void WaybillRecord::setColumnValues(const QVariantList& values)
{
    const QStringList columns = ItemCatalogue::savedColumns();
    // Stops at the shorter of the two lists; columns with no matching value keep what they had.
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QString& column = columns.at(i);
        if (column == kCalendarColumn)
            m_calendarDate = readDate(values.at(i));
        else if (isTickColumn(column))
            setTicked(tickNumber(column), readBool(values.at(i)));
        else
            setText(column, values.at(i).toString());
    }
}

} // namespace parvel
