/*
 * A read-only table model over a UserRightsEditor. The row count and every cell are read from the
 * editor when a view asks, so reload() only resets the model to make views fetch again.
 */
#include "admin/ui/login_user_model.h"

#include "admin/user_rights_editor.h"

namespace parvel {
namespace {

// The column order must match the header list passed to HeadedTableModel in the constructor.
enum Column { Number, Name, Password, Level };

} // namespace

LoginUserModel::LoginUserModel(const UserRightsEditor& editor, QObject* parent)
    : HeadedTableModel({QStringLiteral("行号"), QStringLiteral("职员名称"), QStringLiteral("密码"),
                        QStringLiteral("级别")},
                       parent),
      m_editor(editor)
{
}

void LoginUserModel::reload()
{
    beginResetModel();
    endResetModel();
}

int LoginUserModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_editor.count();
}

QVariant LoginUserModel::data(const QModelIndex& index, int role) const
{
    // Rows past the editor's count give nothing, which covers a view asking between an editor
    // change and reload().
    if (!index.isValid() || index.row() >= m_editor.count())
        return QVariant();
    if (role == Qt::TextAlignmentRole && (index.column() == Number || index.column() == Level))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const LoginUserRecord& user = m_editor.user(index.row());
    switch (index.column()) {
    case Number:
        // Row numbers count from 1.
        return QString::number(index.row() + 1);
    case Name:
        return user.name;
    case Password:
        // Only hashes are stored: the length of a password is not known, only whether it has one.
        return user.hasPassword() ? QStringLiteral("******") : QString();
    case Level:
        return user.level();
    default:
        return QVariant();
    }
}

Qt::ItemFlags LoginUserModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace parvel
