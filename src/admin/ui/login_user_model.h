#pragma once

#include "shell/ui/headed_table_model.h"

namespace parvel {

class UserRightsEditor;

// The login users of the rights window as rows: 行号, name, a mask for a set password, level.
// Reads the editor; reload() after the editor's user list changed.
class LoginUserModel : public HeadedTableModel
{
    Q_OBJECT

public:
    LoginUserModel(const UserRightsEditor& editor, QObject* parent);

    void reload();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    const UserRightsEditor& m_editor;
};

} // namespace parvel
