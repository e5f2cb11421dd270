#pragma once

#include <QListWidget>

class QMimeData;

// The file list: one row per file, the file's path under Qt::UserRole. Accepts drops that carry
// URLs and hands them on through contentChanged; adds nothing itself.
class ListWidgetFiles final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListWidgetFiles)

public:
    explicit ListWidgetFiles(QWidget *parent = nullptr);

Q_SIGNALS:
    // Emitted for every accepted drop; the data is valid only during delivery.
    void contentChanged(const QMimeData *data);

public Q_SLOTS:
    void onClear();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};
