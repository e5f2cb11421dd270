#include "mainwindow/filelistitem.h"

#include "mainwindow/listwidgetfiles.h"

FileListItem::FileListItem(const QString &path)
    : QListWidgetItem(nullptr, UserType)
    , path(path)
{ }

QListWidgetItem *FileListItem::clone() const
{
    auto *copy = new FileListItem(path);
    static_cast<QListWidgetItem &>(*copy) = *this;
    return copy;
}

QVariant FileListItem::data(int role) const
{
    return role == Qt::UserRole ? QVariant(path) : QListWidgetItem::data(role);
}

void FileListItem::setData(int role, const QVariant &value)
{
    if (role != Qt::UserRole) {
        QListWidgetItem::setData(role, value);
        return;
    }
    const QString previous = path;
    path = value.toString();
    if (auto *files = qobject_cast<ListWidgetFiles *>(listWidget()))
        files->replaceStoredPath(previous, path);
}
