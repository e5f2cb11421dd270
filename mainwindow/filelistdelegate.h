#pragma once

#include <QStyledItemDelegate>

// Paints a row of the file list. While the preview shows the rename plan, a row shows its current
// name dimmed beside its new name, and a row that will not be renamed as shown is tinted and
// marked with an icon (its reason is the row's tooltip). Other rows paint as usual. The row's
// size stays that of its shown text: the current name takes part of that space, elided, so that
// a view of 100,000 rows lays out no wider texts than before.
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
};
