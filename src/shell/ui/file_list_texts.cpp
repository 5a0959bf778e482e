/*
 * Passes every cell through unchanged except the display text of the type and date columns, and
 * only when the source is a QFileSystemModel. There folders read 文件夹 and dates use the program's
 * QLocale short format.
 */
#include "shell/ui/file_list_texts.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace parvel {

QVariant FileListTexts::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    switch (index.column()) {
    case kTypeColumn:
        if (files->isDir(source))
            return QStringLiteral("文件夹");
        // A file's type keeps the source model's text.
        break;
    case kDateColumn:
        return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
        break;
    }
    return QIdentityProxyModel::data(index, role);
}

} // namespace parvel
