/*
 * Holds the latest contact search result as a table. setResult swaps kind, headers and contacts
 * inside one model reset, and data builds each cell from the row number or from a contact field
 * named by EntryRules::searchFields.
 */
#include "waybill/ui/contact_search_model.h"

namespace parvel {

void ContactSearchModel::setResult(ContactKind kind, const QList<ContactRecord>& contacts)
{
    beginResetModel();
    m_kind = kind;
    m_headers = EntryRules::searchHeaders(kind);
    m_contacts = contacts;
    endResetModel();
    // The headers depend on the kind, so every column of the new header list is announced as
    // changed.
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString ContactSearchModel::codeAt(int row) const
{
    return row >= 0 && row < m_contacts.size() ? m_contacts.at(row).code : QString();
}

int ContactSearchModel::rowCount(const QModelIndex& parent) const
{
    // Never fewer than one row, so an empty result still shows one blank row.
    return parent.isValid() ? 0 : qMax(1, int(m_contacts.size()));
}

int ContactSearchModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant ContactSearchModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_contacts.size())
        return {};
    // Column 0 is the 1-based row number, so contact fields start one column later and column c
    // shows search field c-1.
    if (index.column() == 0)
        return index.row() + 1;
    return m_contacts.at(index.row()).field(EntryRules::searchFields().value(index.column() - 1));
}

QVariant ContactSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace parvel
