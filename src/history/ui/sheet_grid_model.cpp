#include "history/ui/sheet_grid_model.h"

namespace parvel {

void SheetGridModel::setRows(SheetRows rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_header = 0;
    m_sheetColumns = 0;
    for (const SheetRow& row : std::as_const(m_rows))
        m_sheetColumns = qMax(m_sheetColumns, row.width());
    endResetModel();
}

void SheetGridModel::setHeaderRow(int index)
{
    beginResetModel();
    m_header = qBound(0, index, qMax(0, int(m_rows.size()) - 1));
    endResetModel();
}

QStringList SheetGridModel::headers() const
{
    QStringList headers = m_rows.value(m_header).texts();
    while (headers.size() < m_sheetColumns)
        headers.append(QString());
    return headers;
}

int SheetGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : qMax(0, int(m_rows.size()) - m_header - 1);
}

int SheetGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_rows.isEmpty() ? 0 : m_sheetColumns + 1;
}

QVariant SheetGridModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.column() == 0)
        return {};
    return m_rows.at(m_header + index.row() + 1).value(index.column() - 1);
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section == 0)
        return QString();
    return QStringLiteral("A%1·%2").arg(section).arg(m_rows.value(m_header).value(section - 1));
}

} // namespace parvel
