/*
 * Adapts a list of numbering settings rows to a Qt table. Every grid row is one
 * NumberingSettingsRow. Its columns map to the row's text members through textField, except the
 * computed row number and the auto-number check box. setRows replaces the whole list in one model
 * reset. data and setData read and write the same members through that shared mapping. flags
 * decides which cells the view lets the user check or edit, and setData refuses any role those
 * flags do not allow.
 */
#include "waybill/ui/numbering_model.h"

#include "common/text_helpers.h"

namespace parvel {

NumberingModel::NumberingModel(QObject* parent)
    : HeadedTableModel({QStringLiteral("行号"), QStringLiteral("报表名称"), QStringLiteral("自动编号"),
                        QStringLiteral("前缀"), QStringLiteral("当前编号"), QStringLiteral("效验"),
                        QStringLiteral("后缀"), QStringLiteral("递增值")},
                       parent)
{
}

void NumberingModel::setRows(const QList<NumberingSettingsRow>& rows)
{
    // The reset brackets both the copy and the conversion, so views never see the unconverted
    // texts. rows() hands back the converted texts afterwards, so a current number or increment
    // stored as "0" comes back empty.
    beginResetModel();
    m_rows = rows;
    for (NumberingSettingsRow& row : m_rows) {
        row.currentNumber = zeroToEmpty(row.currentNumber);
        row.increment = zeroToEmpty(row.increment);
    }
    endResetModel();
}

int NumberingModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Returns a pointer to member so data and setData share one column-to-field table. A new text
// column needs only a new case here and a flag decision in flags.
QString NumberingSettingsRow::*NumberingModel::textField(int column)
{
    switch (column) {
    case Name:
        return &NumberingSettingsRow::templateName;
    case Prefix:
        return &NumberingSettingsRow::prefix;
    case Current:
        return &NumberingSettingsRow::currentNumber;
    case CheckRule:
        return &NumberingSettingsRow::checkRule;
    case Suffix:
        return &NumberingSettingsRow::suffix;
    case Increment:
        return &NumberingSettingsRow::increment;
    default:
        return nullptr;
    }
}

QVariant NumberingModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    const int column = index.column();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // The row number is computed, not stored: model row 0 shows "1", row 9 shows "10".
        if (column == Number)
            return QString::number(index.row() + 1);
        // The auto-number column has no text member, so its display text is an empty string and
        // its state comes only through CheckStateRole.
        const auto field = textField(column);
        return field ? m_rows.at(index.row()).*field : QString();
    }
    if (role == Qt::CheckStateRole && column == AutoNo)
        return m_rows.at(index.row()).autoNumber ? Qt::Checked : Qt::Unchecked;
    if (role == Qt::TextAlignmentRole && (column == Number || column == AutoNo))
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags NumberingModel::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags readOnly = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == Number || index.column() == Name)
        return readOnly;
    return readOnly | (index.column() == AutoNo ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool NumberingModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    NumberingSettingsRow& row = m_rows[index.row()];
    // Checking the cell's own flags keeps setData from writing a read-only column, such as 行号 or
    // the template name, even when called from outside the view.
    const Qt::ItemFlags cellFlags = flags(index);
    if (role == Qt::CheckStateRole && (cellFlags & Qt::ItemIsUserCheckable))
        row.autoNumber = value.toInt() == Qt::Checked;
    else if (role == Qt::EditRole && (cellFlags & Qt::ItemIsEditable))
        row.*textField(index.column()) = value.toString();
    else
        return false;
    // Only the single edited cell and the role that changed are reported.
    emit dataChanged(index, index, {role});
    return true;
}

} // namespace parvel
