#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

namespace parvel {

// One window's remembered layout: its size, the widths of its grid columns (A1..An; 0 hides a
// column) and a few window-specific slotValues (A0, high A slotValues, B1, B2). Only what a window sets is
// written back, so two windows that share a key do not undo each other's changes.
class LayoutRow
{
public:
    static constexpr int kSlotCount = 97; // A0 .. A96

    LayoutRow() : m_slots(kSlotCount) {}
    explicit LayoutRow(const QString& billName) : m_billName(billName), m_slots(kSlotCount) {}

    QString billName() const { return m_billName; }

    // 0 when never stored: the window keeps its design size.
    int width() const { return m_width; }
    int height() const { return m_height; }
    void setSize(int width, int height);
    bool sizeChanged() const { return m_sizeChanged; }

    QString slot(int index) const;
    int slotInt(int index, int fallback = 0) const;
    bool slotBool(int index) const;
    void setSlot(int index, const QString& value);
    void setSlot(int index, int value) { setSlot(index, QString::number(value)); }
    void setSlotBool(int index, bool value)
    {
        setSlot(index, value ? QStringLiteral("1") : QStringLiteral("0"));
    }

    QString b1() const { return m_b1; }
    QString b2() const { return m_b2; }
    void setB1(const QString& value);
    void setB2(const QString& value);

    // Widths of grid columns 1 .. columnCount-1 (column 0, the row number, is not stored);
    // a column never stored gets its design width from `designWidths` (indexed like the grid).
    QVector<int> columnWidths(int columnCount, const QVector<int>& designWidths = {}) const;
    void setColumnWidths(const QVector<int>& widths); // indexed like the grid; [0] is skipped

    QSet<int> changedSlots() const { return m_changedSlots; }
    bool b1Changed() const { return m_b1Changed; }
    bool b2Changed() const { return m_b2Changed; }
    void markStored();

    // Filled by the store when reading.
    void load(int width, int height, const QVector<QString>& slotValues, const QString& b1,
              const QString& b2);

private:
    QString m_billName;
    int m_width = 0;
    int m_height = 0;
    QVector<QString> m_slots;
    QString m_b1;
    QString m_b2;
    bool m_sizeChanged = false;
    bool m_b1Changed = false;
    bool m_b2Changed = false;
    QSet<int> m_changedSlots;
};

} // namespace parvel
