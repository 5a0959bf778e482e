/*
 * Holds the rows of the template list for a table view and turns each row into display text, a
 * 1-based row number, centred alignment and two check boxes. setRows() replaces the whole list in
 * one model reset. Ticking a box through setData() changes the row in memory first and then emits
 * markToggled(), so whoever listens writes the change elsewhere and, if that fails, refills the
 * list with setRows().
 */
#include "waybill/ui/template_list_model.h"

namespace parvel {

// The header texts follow the order of the Column enum, so column numbers and headers must stay in
// step.
TemplateListModel::TemplateListModel(QObject* parent)
    : HeadedTableModel({QStringLiteral("行号"), QStringLiteral("报表名称 "), QStringLiteral("常用模板"),
                        QStringLiteral("停用模板")},
                       parent)
{
}

void TemplateListModel::setRows(const QList<TemplateListRow>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

const TemplateListRow* TemplateListModel::templateAt(int row) const
{
    // The bounds check covers both the blank row that rowCount() adds for an empty list and an
    // invalid index, whose row is -1.
    return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
}

int TemplateListModel::rowOf(int code) const
{
    for (int r = 0; r < m_rows.size(); ++r)
        if (m_rows.at(r).code == code)
            return r;
    return -1;
}

int TemplateListModel::rowCount(const QModelIndex& parent) const
{
    // The model reports at least one row, so an empty list still shows a blank row. Any valid
    // parent gets 0 rows, which keeps the model a flat table.
    return parent.isValid() ? 0 : qMax(1, int(m_rows.size()));
}

QVariant TemplateListModel::data(const QModelIndex& index, int role) const
{
    const TemplateListRow* row = templateAt(index.row());
    // On the blank row, DisplayRole gets an empty text and every other role gets nothing, so no
    // check box is drawn there.
    if (!row)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The number comes from the position and not from the data, so it starts at 1: row 0 shows
        // "1".
        if (column == Number)
            return QString::number(index.row() + 1);
        return column == Name ? row->name : QString();
    }
    if (role == Qt::CheckStateRole && isCheckColumn(column))
        return (column == Usually ? row->frequentlyUsed : row->disabled) ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && column != Name)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags TemplateListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only real rows in the two mark columns can be ticked; the blank row and the text columns
    // stay read-only.
    if (templateAt(index.row()) && isCheckColumn(index.column()))
        result |= Qt::ItemIsUserCheckable;
    return result;
}

bool TemplateListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int r = index.row();
    if (role != Qt::CheckStateRole || !templateAt(r) || !isCheckColumn(index.column()))
        return false;
    // Only Qt::Checked counts as on; Unchecked or PartiallyChecked both clear the mark.
    const bool on = value.toInt() == Qt::Checked;
    bool& mark = index.column() == Usually ? m_rows[r].frequentlyUsed : m_rows[r].disabled;
    // A value equal to the current mark is accepted without any signal, so listeners never see a
    // change that did not happen.
    if (mark == on)
        return true;
    mark = on;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // This is emitted after the row is already updated. The listener may refill the whole model
    // from storage to undo a write that failed.
    emit markToggled(r, index.column(), on);
    return true;
}

} // namespace parvel
