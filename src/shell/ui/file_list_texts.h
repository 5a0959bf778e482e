#pragma once

#include <QIdentityProxyModel>

namespace parvel {

// The file lists of Qt's own open and save dialogs in the program's language: a folder's type
// reads "文件夹" (Qt's Chinese catalogue lacks that text) and the modification time follows the
// program's locale rather than the system's ("2026/12/13 10:05", never "13 Dec").
class FileListTexts : public QIdentityProxyModel
{
    Q_OBJECT

public:
    static constexpr int kTypeColumn = 2;
    static constexpr int kDateColumn = 3;

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace parvel
