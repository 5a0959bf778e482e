/*
 * In-memory copy of one layout row with change tracking. The setters record which fields changed,
 * and load and markStored clear those records, so a later write sends only edits made since then.
 */
#include "shell/layout_row.h"

#include "db/sql_values.h"

namespace parvel {

void LayoutRow::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
    m_sizeChanged = true;
}

QString LayoutRow::slot(int index) const
{
    // An index outside 0..96 reads as an empty string.
    return index >= 0 && index < kSlotCount ? m_slots.at(index) : QString();
}

int LayoutRow::slotInt(int index, int fallback) const
{
    bool ok = false;
    // Surrounding spaces are ignored: " 80 " gives 80, while an empty or non-numeric slot gives
    // fallback.
    const int value = slot(index).trimmed().toInt(&ok);
    return ok ? value : fallback;
}

bool LayoutRow::slotBool(int index) const
{
    return readBool(slot(index));
}

void LayoutRow::setSlot(int index, const QString& value)
{
    // Out-of-range indexes are ignored and are not marked as changed.
    if (index < 0 || index >= kSlotCount)
        return;
    m_slots[index] = value;
    m_changedSlots.insert(index);
}

void LayoutRow::setB1(const QString& value)
{
    m_b1 = value;
    m_b1Changed = true;
}

void LayoutRow::setB2(const QString& value)
{
    m_b2 = value;
    m_b2Changed = true;
}

QVector<int> LayoutRow::columnWidths(int columnCount, const QVector<int>& designWidths) const
{
    // A negative count gives an empty vector.
    QVector<int> widths(qMax(columnCount, 0));
    for (int i = 0; i < widths.size(); ++i) {
        const int design = designWidths.value(i, 64);
        // Column 0 and columns from 97 on always use the design width, which is 64 when
        // designWidths has no entry. A stored "0" gives 0 (hidden); an empty slot falls back to
        // the design width.
        widths[i] = i == 0 || i >= kSlotCount ? design : slotInt(i, design);
    }
    return widths;
}

void LayoutRow::setColumnWidths(const QVector<int>& widths)
{
    // Marks each slot it sets as changed, even when the value is unchanged.
    for (int i = 1; i < widths.size() && i < kSlotCount; ++i)
        setSlot(i, widths.at(i));
}

void LayoutRow::markStored()
{
    m_changedSlots.clear();
    m_sizeChanged = m_b1Changed = m_b2Changed = false;
}

void LayoutRow::load(int width, int height, const QVector<QString>& slotValues, const QString& b1,
                     const QString& b2)
{
    m_width = width;
    m_height = height;
    for (int i = 0; i < kSlotCount; ++i)
        m_slots[i] = slotValues.value(i);
    m_b1 = b1;
    m_b2 = b2;
    // Cleared last, so loaded values do not count as changes.
    markStored();
}

} // namespace parvel
