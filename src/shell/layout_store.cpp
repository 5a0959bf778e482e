/*
 * Maps LayoutRow to the Bill_Col table. read first ensures the key's row exists, then loads Width,
 * Height, A0..A96, B1 and B2. write builds an UPDATE containing only the fields marked changed,
 * then clears the marks. hideColumn and showColumn update one A column directly, without touching
 * any LayoutRow.
 */
#include "shell/layout_store.h"

#include "common/gbk.h"
#include "db/database.h"

#include <QSqlQuery>
#include <QStringList>

namespace parvel {
namespace {

// For example, 5 gives "A5". Column names cannot be bound as parameters, so this name goes into
// the SQL text.
QString slotColumn(int index)
{
    return QStringLiteral("A%1").arg(index);
}

} // namespace

void LayoutStore::ensureLayoutRow(const QString& billName) const
{
    // Counts first and inserts only when the count is 0; the other columns of a new row take the
    // table's defaults.
    const QVariant found =
        m_config.scalar(QStringLiteral("SELECT COUNT(*) FROM Bill_Col WHERE BillName=?"), {billName});
    if (found.toInt() == 0)
        m_config.exec(QStringLiteral("INSERT INTO Bill_Col(BillName) VALUES(?)"), {billName});
}

LayoutRow LayoutStore::read(const QString& billName) const
{
    ensureLayoutRow(billName);
    QSqlQuery q = m_config.query(QStringLiteral("SELECT * FROM Bill_Col WHERE BillName=?"), {billName});
    LayoutRow row(billName);
    // If the query still finds no row, the caller gets a row with zero size and empty slots.
    if (!q.next())
        return row;
    QVector<QString> slotValues(LayoutRow::kSlotCount);
    for (int i = 0; i < LayoutRow::kSlotCount; ++i)
        slotValues[i] = q.value(slotColumn(i)).toString();
    row.load(q.value(QStringLiteral("Width")).toInt(), q.value(QStringLiteral("Height")).toInt(), slotValues,
             q.value(QStringLiteral("B1")).toString(), q.value(QStringLiteral("B2")).toString());
    return row;
}

void LayoutStore::write(LayoutRow& row) const
{
    ensureLayoutRow(row.billName());
    QStringList assignments;
    QVariantList params;
    if (row.sizeChanged()) {
        assignments << QStringLiteral("Width=?") << QStringLiteral("Height=?");
        params << row.width() << row.height();
    }
    // The order of the set is unspecified, but each assignment and its parameter are appended
    // together, so the placeholders and values still line up.
    for (int index : row.changedSlots()) {
        assignments << slotColumn(index) + QStringLiteral("=?");
        params << row.slot(index);
    }
    if (row.b1Changed()) {
        assignments << QStringLiteral("B1=?");
        params << row.b1();
    }
    if (row.b2Changed()) {
        assignments << QStringLiteral("B2=?");
        params << row.b2();
    }
    // When nothing changed, no statement runs.
    if (assignments.isEmpty())
        return;
    // The key goes last, matching the WHERE placeholder that follows all the assignments.
    params << row.billName();
    m_config.exec(
        QStringLiteral("UPDATE Bill_Col SET %1 WHERE BillName=?").arg(assignments.join(QLatin1Char(','))),
        params);
    // Reached only after exec returns, so the change marks are cleared only once the UPDATE has
    // run.
    row.markStored();
}

void LayoutStore::hideColumn(const QString& billName, int column) const
{
    setSlotNow(billName, column, 0);
}

int LayoutStore::showColumn(const QString& billName, int column, const QString& headerCaption) const
{
    const int width = shownColumnWidth(headerCaption);
    setSlotNow(billName, column, width);
    return width;
}

int LayoutStore::shownColumnWidth(const QString& headerCaption)
{
    // For example, a four-letter ASCII caption gives 4 × 7 = 28 pixels.
    return gbk::byteLength(headerCaption) * 7;
}

void LayoutStore::setSlotNow(const QString& billName, int column, int value) const
{
    // Column 0 (the row number) and indexes from 97 on are ignored. The value is stored as text,
    // like every other slot.
    if (column < 1 || column >= LayoutRow::kSlotCount)
        return;
    m_config.exec(QStringLiteral("UPDATE Bill_Col SET %1=? WHERE BillName=?").arg(slotColumn(column)),
                  {QString::number(value), billName});
}

} // namespace parvel
