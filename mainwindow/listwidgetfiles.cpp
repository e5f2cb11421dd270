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
    setAlternatingRowColors(true);
    setAutoFillBackground(true);
    // Every row is one line of text. Without this the view asks the styled delegate for the size
    // of every row at each layout, which makes lists of many thousand files crawl.
    setUniformItemSizes(true);

    QAbstractItemModel *rows = model();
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

bool ListWidgetFiles::containsPath(const QString &path) const
{
    if (pathIndexReleased)
        rebuildPathIndex();
    return pathCounts.contains(path);
}

void ListWidgetFiles::releasePathIndex()
{
    pathCounts = {};
    pathIndexReleased = true;
}

void ListWidgetFiles::replaceStoredPath(const QString &previous, const QString &path)
{
    removePath(previous);
    addPath(path);
}

void ListWidgetFiles::onClear()
{
    clear();
}

void ListWidgetFiles::dragEnterEvent(QDragEnterEvent *event)
{
    // Rows dragged out of the list itself carry no URLs and are refused here.
    if (!event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    setFocus();
    event->acceptProposedAction();
}

// The decision of the drag enter holds over the whole list: no auto-scroll, no drop indicator.
void ListWidgetFiles::dragMoveEvent(QDragMoveEvent *)
{ }
void ListWidgetFiles::dragLeaveEvent(QDragLeaveEvent *)
{ }

void ListWidgetFiles::dropEvent(QDropEvent *event)
{
    emit contentChanged(event->mimeData());
    event->acceptProposedAction();
}

void ListWidgetFiles::addPaths(int first, int last)
{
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
