#include "admin/ui/login_user_model.h"

#include "admin/user_rights_editor.h"

namespace parvel {
namespace {

enum Column { Number, Name, Password, Level, ColumnCount };

} // namespace

LoginUserModel::LoginUserModel(const UserRightsEditor& editor, QObject* parent)
    : QAbstractTableModel(parent), m_editor(editor)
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

int LoginUserModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant LoginUserModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_editor.count())
        return QVariant();
    if (role == Qt::TextAlignmentRole && (index.column() == Number || index.column() == Level))
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const LoginUserRecord& user = m_editor.user(index.row());
    switch (index.column()) {
    case Number:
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

QVariant LoginUserModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList headers{QStringLiteral("行号"), QStringLiteral("职员名称"),
                                     QStringLiteral("密码"), QStringLiteral("级别")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags LoginUserModel::flags(const QModelIndex&) const
{
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace parvel
