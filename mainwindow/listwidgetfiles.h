#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QListWidget>

#include <vector>

class FileListItem;
class QMimeData;

// The file list: one row per file, the file's path under Qt::UserRole. Rows dragged inside the
// list are moved to where they are dropped; drops from elsewhere that carry URLs are handed on
// through contentChanged, and the list adds nothing itself.
//
// The list keeps an index of its stored paths, so that the duplicate test of acquisition costs
// the same for the first and the hundred-thousandth file. The index follows every insertion,
// removal, move and clearing of rows by itself; a row's path must be set before the row is
// inserted. Rows are FileListItems, whose path changes reach the index too.
//
// A row's display text is worked out when it is asked for (displayText): the list holds what all
// rows show alike, so that turning the preview or the full paths on or off touches no row.
//
// Rows appended to a long list keep the layout of the rows before them, and the list is laid out
// again at most as often as that leaves the window most of its time: laying out a million rows
// after every pass of the event loop would cost time in the square of their number.
class ListWidgetFiles final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListWidgetFiles)

public:
    explicit ListWidgetFiles(QWidget *parent = nullptr);
    ~ListWidgetFiles() override;

    // Exact, case-sensitive comparison with every row's stored path.
    bool containsPath(const QString &path) const;
    // Appends the row unless containsPath holds for its path, with one look-up of the index (a
    // drop of many files makes this the most frequent call). Returns false and leaves the row to
    // the caller when the path is listed already.
    bool appendIfNew(QListWidgetItem *item);
    QString storedPath(int row) const;

    // Drops the index before many rows change their paths at once (the rename run). The rows'
    // old paths are then freed as they are replaced, and the index is built again from the rows
    // when it is next asked: that costs less than following each change, and the user only waits
    // for it when dropping more files.
    void releasePathIndex();

    // The row's place among the rows of its file's folder, in list order, counted from 0; -1 for
    // a row out of range. Worked out for all rows once after each change of the rows.
    int rowInFolder(int row) const;

    // Grows with every change of the rows: added, removed, moved, or given another path.
    quint64 changeCount() const { return changes; }

    // Puts the rows in this order in one change of the model: entry i is the row that goes to
    // place i, each row once. The current row and the selection stay with their files.
    void reorder(const std::vector<int> &order);
    // Removes these rows (in any order; repeats count once). Many runs of rows go in one
    // reordering and one removal, as row by row would cost time in the square of their number.
    void removeRowsAt(std::vector<int> rows);

    // What every row shows. With the preview shown, a row shows the name the preview gave it (or
    // its name by hand); without, its file's name. Turning the preview off makes every row forget
    // the preview's name and plan status at once: they hold for one preview stamp.
    void setPreviewShown(bool shown);
    bool previewShown() const { return showingPreview; }
    quint32 previewStamp() const { return stamp; }
    // Each name shown in its folder, in the system's separators.
    void setFullPathShown(bool shown);
    QString displayText(const FileListItem &row) const;
    // The text a row of this path shows for the name.
    QString shownText(const QString &path, const QString &name) const;
    // Tells the view that rows first to last show other texts now: one change for all of them.
    void textsChanged(int first, int last);

Q_SIGNALS:
    // Emitted for every accepted drop; the data is valid only during delivery.
    void contentChanged(const QMimeData *data);

public Q_SLOTS:
    void onClear();

protected:
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void doItemsLayout() override;
    void timerEvent(QTimerEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class FileListItem;
    bool isOwnDrag(const QDropEvent *event) const;
    void replaceStoredPath(const QString &previous, const QString &path);
    void addPaths(int first, int last);
    void removePaths(int first, int last);
    void countRowsInFolders() const;
    void addPath(const QString &path);
    void removePath(const QString &path);
    void rebuildPathIndex() const;

    // Stored path -> number of rows holding it (acquisition keeps that at one). Built on demand
    // after a release.
    mutable QHash<QString, int> pathCounts;
    mutable bool pathIndexReleased = false;
    quint64 changes = 0;
    mutable std::vector<int> folderRows; // rowInFolder of each row, as of folderRowsAt
    mutable quint64 folderRowsAt = ~quint64(0);
    bool appendingCounted = false; // appendIfNew has counted the row being inserted
    bool showingPreview = false;
    bool showingFullPath = false;
    quint32 stamp = 1;
    QBasicTimer layoutTimer; // lays out rows appended since the last layout
    QElapsedTimer sinceLayout;
    qint64 layoutNs = 0; // what the last layout cost
};
