#pragma once

#include "addressbook/contact_record.h"
#include "waybill/entry_rules.h"

#include <QAbstractTableModel>

namespace parvel {

// The rows of the entry window's contact search grid: the row number, eight fields of each
// contact found, and the contact's code (not shown). Nothing found is one empty row.
class ContactSearchModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit ContactSearchModel(QObject* parent) : QAbstractTableModel(parent) {}

    void setResult(ContactKind kind, const QList<ContactRecord>& contacts);
    ContactKind kind() const { return m_kind; }
    // The contact of a row; empty for the empty row.
    QString codeAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ContactKind m_kind = ContactKind::Sender;
    QStringList m_headers = EntryRules::searchHeaders(ContactKind::Sender);
    QList<ContactRecord> m_contacts;
};

} // namespace parvel
