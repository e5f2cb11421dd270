#include "mainwindow/listwidgetfiles.h"

#include "engine/filerenamer.h"
#include "mainwindow/filelistitem.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QItemSelection>
#include <QMimeData>
#include <QTimerEvent>

#include <algorithm>

namespace {

// A layout that costs less than this follows every appended row, as the view does by itself.
constexpr qint64 quickLayoutNs = 2'000'000;
// Between two layouts of a long list the window gets this many times the time of one for itself.
constexpr qint64 layoutSpacing = 4;
// Up to this many runs of rows are removed one run after the other.
constexpr size_t fewRuns = 8;

} // namespace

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

void ListWidgetFiles::rowsInserted(const QModelIndex &parent, int start, int end)
{
    const bool appended = !parent.isValid() && end == count() - 1;
    if (!appended || layoutNs < quickLayoutNs) {
        QListWidget::rowsInserted(parent, start, end);
        return;
    }
    // Every row is as high as the others: the rows before keep their places, and the new ones
    // show at the next layout.
    QAbstractItemView::rowsInserted(parent, start, end);
    if (!layoutTimer.isActive()) {
        const qint64 waitNs = layoutSpacing * layoutNs - sinceLayout.nsecsElapsed();
        layoutTimer.start(int(std::max<qint64>(waitNs, 0) / 1'000'000), this);
    }
}

void ListWidgetFiles::doItemsLayout()
{
    layoutTimer.stop();
    QElapsedTimer clock;
    clock.start();
    QListWidget::doItemsLayout();
    layoutNs = clock.nsecsElapsed();
    sinceLayout.start();
}

void ListWidgetFiles::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == layoutTimer.timerId()) {
        doItemsLayout();
        return;
    }
    QListWidget::timerEvent(event);
}

void ListWidgetFiles::reorder(const std::vector<int> &order)
{
    const int rows = count();
    if (order.size() != size_t(rows))
        return;
    std::vector<bool> wasSelected(static_cast<size_t>(rows), false);
    const QItemSelection selected = selectionModel()->selection();
    for (const QItemSelectionRange &range : selected) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            wasSelected[size_t(row)] = true;
    }
    bool ranked = true;
    for (int place = 0; place < rows && ranked; ++place) {
        FileListItem *file = FileListItem::of(item(order[size_t(place)]));
        ranked = file != nullptr;
        if (file)
            file->setSortRank(place);
    }
    // The selection model would otherwise follow every selected row through the change.
    clearSelection();
    if (ranked) {
        sortItems(Qt::AscendingOrder);
    } else {
        // Rows of other kinds have no rank: all rows out, then back in their new order.
        QListWidgetItem *current = currentItem();
        std::vector<QListWidgetItem *> items(static_cast<size_t>(rows));
        for (int row = rows - 1; row >= 0; --row)
            items[size_t(row)] = takeItem(row);
        for (const int index : order)
            addItem(items[size_t(index)]);
        if (current)
            setCurrentItem(current, QItemSelectionModel::NoUpdate);
    }
    // In runs of rows and in one call: row by row, a selection of all rows would be merged in
    // time square to their number.
    QItemSelection selection;
    for (int place = 0; place < rows; ++place) {
        if (!wasSelected[size_t(order[size_t(place)])])
            continue;
        int last = place;
        while (last + 1 < rows && wasSelected[size_t(order[size_t(last + 1)])])
            ++last;
        selection.select(model()->index(place, 0), model()->index(last, 0));
        place = last;
    }
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select);
}

void ListWidgetFiles::removeRowsAt(std::vector<int> rows)
{
    const int total = count();
    rows.erase(std::remove_if(
                   rows.begin(), rows.end(), [total](int row) { return row < 0 || row >= total; }),
        rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, int>> runs; // first row, row count
    for (const int row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    if (runs.size() <= fewRuns) {
        // From the last run up, so that removing one leaves the others in place.
        for (auto run = runs.rbegin(); run != runs.rend(); ++run)
            model()->removeRows(run->first, run->second);
        return;
    }
    // The rows that stay first, in their order, then the ones that go: one removal at the end.
    std::vector<int> order;
    order.reserve(size_t(total));
    std::vector<bool> going(size_t(total), false);
    for (const int row : rows)
        going[size_t(row)] = true;
    for (int row = 0; row < total; ++row) {
        if (!going[size_t(row)])
            order.push_back(row);
    }
    const int staying = int(order.size());
    order.insert(order.end(), rows.begin(), rows.end());
    reorder(order);
    model()->removeRows(staying, total - staying);
}

void ListWidgetFiles::setPreviewShown(bool shown)
{
    if (!shown)
        ++stamp;
    if (shown == showingPreview && shown)
        return;
    showingPreview = shown;
    textsChanged(0, count() - 1);
}

void ListWidgetFiles::setFullPathShown(bool shown)
{
    if (shown == showingFullPath)
        return;
    showingFullPath = shown;
    textsChanged(0, count() - 1);
}

QString ListWidgetFiles::displayText(const FileListItem &row) const
{
    const QString path = FileListItem::pathOf(&row);
    if (showingPreview) {
        if (const QString *name = row.previewName())
            return shownText(path, *name);
        if (!row.handName().isEmpty())
            return shownText(path, row.handName());
    }
    return shownText(path, FileRenamer::splitPath(path).name);
}

QString ListWidgetFiles::shownText(const QString &path, const QString &name) const
{
    if (!showingFullPath)
        return name;
    // A leading "//" starts a network path and stays.
    QString folder = FileRenamer::splitPath(path).folder;
    const bool network = folder.startsWith(QLatin1String("//"));
    folder.replace(QLatin1String("//"), QLatin1String("/"));
    if (network)
        folder.prepend(QLatin1Char('/'));
    return QDir::toNativeSeparators(FileRenamer::joinPath(folder, name));
}

void ListWidgetFiles::textsChanged(int first, int last)
{
    if (first < 0 || last < first || last >= count())
        return;
    QAbstractItemModel *rows = model();
    Q_EMIT rows->dataChanged(rows->index(first, 0), rows->index(last, 0), { Qt::DisplayRole });
}
