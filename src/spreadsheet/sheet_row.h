#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace parvel {

// One cell that shows a text.
struct SheetCell
{
    int column = 0; // 0-based
    QString text;
    // A number of more than 15 significant digits: Excel keeps only 15, so the text ends in
    // zeros where the writer's digits were.
    bool lostDigits = false;

    friend bool operator==(const SheetCell&, const SheetCell&) = default;
};

// A row of a worksheet: its place in the sheet and the cells that show a text, by column. Only
// those cells are kept, so a cell far to the right costs no more than one at the left.
class SheetRow
{
public:
    SheetRow() = default;
    explicit SheetRow(int number) : m_number(number) {}
    // The texts from column 0 on; empty texts hold no cell.
    SheetRow(int number, const QStringList& texts);

    // 0-based row of the sheet.
    int number() const { return m_number; }
    bool isEmpty() const { return m_cells.isEmpty(); }
    // One past the column of the last cell.
    int width() const { return m_cells.isEmpty() ? 0 : m_cells.last().column + 1; }
    const QList<SheetCell>& cells() const { return m_cells; }
    // Empty where the row has no cell.
    QString value(int column) const;
    const SheetCell* cell(int column) const;
    // The texts from column 0 to the last cell, empty where there is none.
    QStringList texts() const;

    // Sets a cell; an empty text removes it. Cells usually come left to right, which is cheap.
    void setCell(int column, const QString& text, bool lostDigits = false);

    friend bool operator==(const SheetRow&, const SheetRow&) = default;

private:
    int m_number = 0;
    QList<SheetCell> m_cells;
};

} // namespace parvel
