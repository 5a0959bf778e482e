/*
 * Table model for one catalogue block and one user. Column 0 is the 1-based row number, column 1
 * the row name, and each column from kFirstRightColumn on is one check box per right of that row.
 * Check states are read from and written to the UserRightsEditor, so the model holds only the
 * block, user and caption-row indexes. show resets the whole model, while setCaptionRow refreshes
 * only the right columns' headers.
 */
#include "admin/ui/rights_grid_model.h"

#include "admin/user_rights_editor.h"
#include "shell/rights_catalogue.h"

namespace parvel {

// The headers are 行号, 单据名称 and kRightColumns empty captions; headerData fills the right captions
// from the caption row.
RightsGridModel::RightsGridModel(UserRightsEditor& editor, QObject* parent)
    : HeadedTableModel(QStringList{QStringLiteral("行号"), QStringLiteral("单据名称")} +
                           QStringList(kRightColumns, QString()),
                       parent),
      m_editor(editor)
{
}

void RightsGridModel::show(int block, int user)
{
    beginResetModel();
    m_block = block;
    m_user = user;
    endResetModel();
}

void RightsGridModel::setCaptionRow(int row)
{
    if (row == m_captionRow)
        return;
    m_captionRow = row;
    emit headerDataChanged(Qt::Horizontal, kFirstRightColumn, kFirstRightColumn + kRightColumns - 1);
}

const RightsBlock* RightsGridModel::block() const
{
    // An index outside the catalogue, including the initial -1, gives null, and rowCount then
    // reports no rows.
    return m_block >= 0 && m_block < rightsCatalogue().size() ? &rightsCatalogue().at(m_block) : nullptr;
}

int RightsGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !block() ? 0 : int(block()->rows.size());
}

int RightsGridModel::rightOf(const QModelIndex& index) const
{
    if (!index.isValid() || !block() || index.row() >= block()->rows.size())
        return 0;
    // Column 2 is right 1; in a row with three rights, columns 2..4 give 1..3 and columns 5..9
    // give 0.
    const int n = index.column() - kFirstRightColumn + 1;
    return n >= 1 && n <= block()->rows.at(index.row()).rights.size() ? n : 0;
}

QVariant RightsGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return QVariant();
    const RightsRow& row = block()->rows.at(index.row());
    if (role == Qt::DisplayRole) {
        if (index.column() == 0)
            return QString::number(index.row() + 1);
        return index.column() == 1 ? row.name : QString();
    }
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignCenter);
    const int n = rightOf(index);
    // With no user selected no check state is returned, so the cells show no box.
    if (role == Qt::CheckStateRole && n > 0 && m_user >= 0)
        return m_editor.rightChecked(m_user, block()->tag, row.row, n) ? Qt::Checked : Qt::Unchecked;
    return QVariant();
}

QVariant RightsGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < kFirstRightColumn)
        return HeadedTableModel::headerData(section, orientation, role);
    if (!block() || m_captionRow < 0 || m_captionRow >= block()->rows.size())
        return QString();
    // value returns an empty string when the caption row has fewer rights than this column.
    return block()->rows.at(m_captionRow).rights.value(section - kFirstRightColumn);
}

Qt::ItemFlags RightsGridModel::flags(const QModelIndex& index) const
{
    if (rightOf(index) == 0 || m_user < 0)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Without ItemIsEnabled a protected user's boxes are drawn disabled and take no click; the
    // other cells stay enabled for selection.
    if (m_editor.isProtected(m_user))
        return Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

bool RightsGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !(flags(index) & Qt::ItemIsUserCheckable))
        return false;
    const bool granted = value.toInt() == Qt::Checked;
    const bool set =
        m_editor.setRight(m_user, block()->tag, block()->rows.at(index.row()).row, rightOf(index), granted);
    // The box shows what the editor holds, whether it took the change or not.
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return set;
}

} // namespace parvel
