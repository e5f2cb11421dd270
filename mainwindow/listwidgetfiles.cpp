#include "mainwindow/listwidgetfiles.h"

#include "mainwindow/filelistitem.h"

#include <QDragEnterEvent>
#include <QMimeData>

ListWidgetFiles::ListWidgetFiles(QWidget *parent)
    : QListWidget(parent)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Rows dragged inside the list move; what comes from elsewhere is handed on as files.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setAlternatingRowColors(true);
    setAutoFillBackground(true);
    // Every row is one line of text. Without this the view asks the styled delegate for the size
    // of every row at each layout, which makes lists of many thousand files crawl.
    setUniformItemSizes(true);

    QAbstractItemModel *rows = model();
    const auto changed = [this] { ++changes; };
    connect(rows, &QAbstractItemModel::rowsInserted, this, changed);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(rows, &QAbstractItemModel::rowsMoved, this, changed);
    connect(rows, &QAbstractItemModel::modelReset, this, changed);
    connect(rows, &QAbstractItemModel::layoutChanged, this, changed);
    connect(rows, &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex &, int first, int last) { addPaths(first, last); });
    connect(rows, &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &, int first, int last) { removePaths(first, last); });
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        pathCounts.clear();
        pathIndexReleased = false;
    });
}

// The base class empties the model after this part of the object is gone.
ListWidgetFiles::~ListWidgetFiles()
{
    model()->disconnect(this);
}

QString ListWidgetFiles::storedPath(int row) const
{
    return FileListItem::pathOf(item(row));
}

int ListWidgetFiles::rowInFolder(int row) const
{
    if (folderRowsAt != changes || folderRows.size() != size_t(count()))
        countRowsInFolders();
    return row >= 0 && size_t(row) < folderRows.size() ? folderRows[size_t(row)] : -1;
}

void ListWidgetFiles::countRowsInFolders() const
{
    const int rows = count();
    folderRows.assign(size_t(rows), 0);
    QHash<QStringView, int> seen;
    // The views point into the rows' paths, which outlive this loop.
    std::vector<QString> paths(static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        paths[size_t(row)] = FileListItem::pathOf(item(row));
        const QString &path = paths[size_t(row)];
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        folderRows[size_t(row)] = seen[QStringView(path).left(slash < 0 ? 0 : slash)]++;
    }
    folderRowsAt = changes;
}

bool ListWidgetFiles::containsPath(const QString &path) const
{
    if (pathIndexReleased)
        rebuildPathIndex();
    return pathCounts.contains(path);
}

bool ListWidgetFiles::appendIfNew(QListWidgetItem *item)
{
    if (pathIndexReleased)
        rebuildPathIndex();
    int &rows = pathCounts[FileListItem::pathOf(item)];
    if (rows > 0)
        return false;
    rows = 1;
    appendingCounted = true;
    addItem(item);
    appendingCounted = false;
    return true;
}

void ListWidgetFiles::releasePathIndex()
{
    pathCounts = {};
    pathIndexReleased = true;
}

void ListWidgetFiles::replaceStoredPath(const QString &previous, const QString &path)
{
    ++changes;
    removePath(previous);
    addPath(path);
}

void ListWidgetFiles::onClear()
{
    clear();
}

bool ListWidgetFiles::isOwnDrag(const QDropEvent *event) const
{
    return event->source() == this;
}

void ListWidgetFiles::dragEnterEvent(QDragEnterEvent *event)
{
    if (isOwnDrag(event)) {
        QListWidget::dragEnterEvent(event);
        return;
    }
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    setFocus();
    event->acceptProposedAction();
}

// For files from outside, the decision of the drag enter holds over the whole list: no
// auto-scroll, no drop indicator. Own rows show where they will go.
void ListWidgetFiles::dragMoveEvent(QDragMoveEvent *event)
{
    if (isOwnDrag(event))
        QListWidget::dragMoveEvent(event);
}

void ListWidgetFiles::dragLeaveEvent(QDragLeaveEvent *event)
{
    QListWidget::dragLeaveEvent(event);
}

void ListWidgetFiles::dropEvent(QDropEvent *event)
{
    // The base class moves the dragged rows (a move keeps their paths, so the index holds).
    if (isOwnDrag(event)) {
        QListWidget::dropEvent(event);
        return;
    }
    Q_EMIT contentChanged(event->mimeData());
    event->acceptProposedAction();
}

void ListWidgetFiles::addPaths(int first, int last)
{
    if (appendingCounted)
        return;
    for (int row = first; row <= last; ++row)
        addPath(storedPath(row));
}

void ListWidgetFiles::removePaths(int first, int last)
{
    for (int row = first; row <= last; ++row)
        removePath(storedPath(row));
}

void ListWidgetFiles::addPath(const QString &path)
{
    if (!pathIndexReleased)
        ++pathCounts[path];
}

void ListWidgetFiles::rebuildPathIndex() const
{
    pathIndexReleased = false;
    pathCounts.clear();
    pathCounts.reserve(count());
    for (int row = 0; row < count(); ++row)
        ++pathCounts[storedPath(row)];
}

void ListWidgetFiles::removePath(const QString &path)
{
    if (pathIndexReleased)
        return;
    const auto it = pathCounts.find(path);
    if (it == pathCounts.end())
        return;
    if (--it.value() <= 0)
        pathCounts.erase(it);
}
