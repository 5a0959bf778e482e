#pragma once

#include <QAbstractTableModel>
#include <QStringList>

namespace parvel {

// A flat table model with fixed column headers: one column per header text. Subclasses give the
// rows, the cells and any editing.
class HeadedTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    HeadedTableModel(const QStringList& headers, QObject* parent);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList m_headers;
};

} // namespace parvel
