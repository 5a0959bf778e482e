/*
 * Keeps a row's cells sorted by column, at most one per column and none with an empty text;
 * setCell holds that order and cell() relies on it for a binary search.
 */
#include "spreadsheet/sheet_row.h"

#include <algorithm>

namespace parvel {

SheetRow::SheetRow(int number, const QStringList& texts) : m_number(number)
{
    for (qsizetype c = 0; c < texts.size(); ++c)
        setCell(int(c), texts.at(c));
}

const SheetCell* SheetRow::cell(int column) const
{
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                     [](const SheetCell& cell, int wanted) { return cell.column < wanted; });
    return at != m_cells.end() && at->column == column ? &*at : nullptr;
}

QString SheetRow::value(int column) const
{
    const SheetCell* found = cell(column);
    return found ? found->text : QString();
}

QStringList SheetRow::texts() const
{
    // Every cell's column is below width(), so the index is always in range.
    QStringList texts(width());
    for (const SheetCell& cell : m_cells)
        texts[cell.column] = cell.text;
    return texts;
}

void SheetRow::setCell(int column, const QString& text, bool lostDigits)
{
    // A column past the last cell is appended directly; an empty text there needs no action.
    if (m_cells.isEmpty() || m_cells.last().column < column) {
        if (!text.isEmpty())
            m_cells.append({column, text, lostDigits});
        return;
    }
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                     [](const SheetCell& cell, int wanted) { return cell.column < wanted; });
    // An existing cell is replaced, or erased for an empty text; otherwise a new cell goes in at
    // its sorted place.
    if (at != m_cells.end() && at->column == column) {
        if (text.isEmpty())
            m_cells.erase(at);
        else
            *at = {column, text, lostDigits};
    } else if (!text.isEmpty()) {
        m_cells.insert(at, {column, text, lostDigits});
    }
}

} // namespace parvel
