#pragma once

#include "shell/ui/headed_table_model.h"

namespace parvel {

struct RightsBlock;
class UserRightsEditor;

// The rights of one user in one catalogue block: 行号, the row's name and up to eight check
// boxes, one per right of the row. Ticking a box sets the right in the editor at once; the boxes
// of a protected user show their rights but take no click. The right columns' headers name the
// rights of the caption row (the current row of the grid).
class RightsGridModel : public HeadedTableModel
{
    Q_OBJECT

public:
    static constexpr int kFirstRightColumn = 2;
    static constexpr int kRightColumns = 8;

    RightsGridModel(UserRightsEditor& editor, QObject* parent);

    // The block by its index in the catalogue (the tab) and the user by index; -1 for none.
    void show(int block, int user);
    void setCaptionRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    const RightsBlock* block() const;
    // The right (1-based) a cell shows; 0 for the name columns or a column past the row's rights.
    int rightOf(const QModelIndex& index) const;

    UserRightsEditor& m_editor;
    int m_block = -1;
    int m_user = -1;
    int m_captionRow = -1;
};

} // namespace parvel
