#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Paints a row of the file list. While the preview shows the rename plan, a row shows its current
// name dimmed beside its new name, and a row that will not be renamed as shown is tinted and
// marked with an icon (its reason is the row's tooltip). Other rows paint as usual. The row's
// size stays that of its shown text: the current name takes part of that space, elided, so that
// a view of 100,000 rows lays out no wider texts than before.
//
// While the preview shows, a row's new name can be edited in place: the editor opens on the name
// the name source gives, with the part before the extension selected, and a name confirmed with
// Enter is handed on through nameEdited; the delegate writes nothing into the row itself.
class FileListDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileListDelegate)

public:
    explicit FileListDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;

    // True for a status (RenamePlan::Status) that the run will fail.
    static bool isConflict(int status);

    // Where the editor gets a row's new name from.
    void setNameSource(std::function<QString(int row)> source) { nameSource = std::move(source); }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
        const QModelIndex &index) const override;

Q_SIGNALS:
    void nameEdited(int row, const QString &name) const;

private:
    std::function<QString(int row)> nameSource;
};
