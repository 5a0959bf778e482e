#pragma once

#include <QString>

namespace parvel {

// What the tracking dialogs use of the history window they were opened from. Rows are data rows
// of the grid's current listing (0-based); columns are the grid's numbers as the history list
// shows them (1 流水号, 2 报表名称, 4 签收时间, 5 已签收, 44 快递单号 ...).
class HistoryGridAccess
{
public:
    virtual ~HistoryGridAccess() = default;

    virtual int rowCount() const = 0;
    // -1 when the grid has no current row.
    virtual int currentRow() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // Shows a value the dialog has just written to the database (a sign-off) without reloading.
    virtual void setCell(int row, int column, const QString& text) = 0;
};

} // namespace parvel
