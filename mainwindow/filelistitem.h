#pragma once

#include <QListWidgetItem>

// A row of the file list. Its data under Qt::UserRole is the file's path, held apart from the
// shown roles: the path is never displayed, so changing it tells the view nothing (a view told
// of a change lays out and repaints all its rows), only the list's index of stored paths.
class FileListItem final : public QListWidgetItem
{
public:
    explicit FileListItem(const QString &path);

    QListWidgetItem *clone() const override;
    QVariant data(int role) const override;
    void setData(int role, const QVariant &value) override;

private:
    QString path;
};
