/*
 * Supplies the column count and the horizontal header texts from a fixed list. Rows, cells and
 * every other header come from subclasses or the base class.
 */
#include "shell/ui/headed_table_model.h"

namespace parvel {

HeadedTableModel::HeadedTableModel(const QStringList& headers, QObject* parent)
    : QAbstractTableModel(parent), m_headers(headers)
{
}

int HeadedTableModel::columnCount(const QModelIndex& parent) const
{
    // Child indexes have no columns, which keeps the model flat.
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant HeadedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace parvel
