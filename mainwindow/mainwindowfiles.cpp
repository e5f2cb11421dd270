#include "mainwindow/mainwindow.h"

#include "mainwindow/filelistitem.h"
#include "engine/filerenamer.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "rules/ruleentry.h"
#include "ui_mainwindow.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// The count on the label changes with every file; painting it that often would cost more than
// the scan itself, so it is redrawn only when this much time has passed.
constexpr int labelIntervalMs = 100;
// How long found files may wait before they are put into the list.
constexpr int batchIntervalMs = 100;

// Every file below the folder that matches one of the patterns (whole name, any letter case),
// in the order of the directory iteration. Symbolic links and hidden entries are left out and
// not entered. Stops early when the dialog is hidden.
QStringList scanFolder(const QString &folder, const QStringList &patterns,
    const QString &labelPrefix, ProgressDialog &dialog)
{
    QDirIterator entries(folder + QDir::separator(), patterns,
        QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QStringList found;
    QElapsedTimer sinceLabel;
    while (entries.hasNext() && !dialog.isHidden()) {
        found.append(entries.next());
        if (!sinceLabel.isValid() || sinceLabel.hasExpired(labelIntervalMs)) {
            dialog.textLabel()->setText(labelPrefix + QString::number(found.size()));
            sinceLabel.start();
        }
        QCoreApplication::processEvents();
    }
    dialog.textLabel()->setText(labelPrefix + QString::number(found.size()));
    return found;
}

// Consecutive runs of rows, last run first, so removing one run leaves the others in place.
std::vector<std::pair<int, int>> rowRunsFromBottom(const QModelIndexList &indexes)
{
    std::vector<int> rows;
    rows.reserve(size_t(indexes.size()));
    for (const QModelIndex &index : indexes)
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, int>> runs; // first row, row count
    for (const int row : rows) {
        if (!runs.empty() && runs.back().first + runs.back().second == row)
            ++runs.back().second;
        else
            runs.emplace_back(row, 1);
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

} // namespace

QString MainWindow::displayText(QListWidgetItem *item, int row) const
{
    const FileRenamer::PathParts parts = FileRenamer::splitPath(FileListItem::pathOf(item));
    const QString name
        = ui->buttonPreview->isChecked() ? newName(item, parts.name, row) : parts.name;
    if (!ui->checkBoxShowFullPath->isChecked())
        return name;
    // A leading "//" starts a network path and stays.
    QString folder = parts.folder;
    const bool network = folder.startsWith(QLatin1String("//"));
    folder.replace(QLatin1String("//"), QLatin1String("/"));
    if (network)
        folder.prepend(QLatin1Char('/'));
    return QDir::toNativeSeparators(FileRenamer::joinPath(folder, name));
}

QString MainWindow::newName(QListWidgetItem *item, const QString &name, int row) const
{
    FileListItem *file = FileListItem::of(item);
    if (!file)
        return Rules::applyChain(activeRules, name, row);
    if (const QString *kept = file->newName(ruleChainVersion, row))
        return *kept;
    const QString chained = Rules::applyChain(activeRules, name, row);
    file->keepNewName(ruleChainVersion, row, chained);
    return chained;
}

void MainWindow::previewItem(int row)
{
    if (QListWidgetItem *item = ui->listWidgetFiles->item(row))
        item->setText(displayText(item, row));
}

void MainWindow::on_buttonPreview_clicked()
{
    for (int row = 0; row < ui->listWidgetFiles->count(); ++row)
        previewItem(row);
}

QStringList MainWindow::fileFilterPatterns() const
{
    // Not trimmed: a blank after ";" belongs to the next pattern.
    const QStringList patterns
        = ui->lineEditFileFilter->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return patterns.isEmpty() ? QStringList{ QStringLiteral("*.*") } : patterns;
}

void MainWindow::acquireFiles(const QString &path)
{
    const QStringList patterns = fileFilterPatterns();
    ProgressDialog dialog(this);
    dialog.setWindowTitle(tr("Please wait"));
    QStringList found;
    if (QFileInfo(path).isDir()) {
        dialog.setBarMode(false);
        dialog.show();
        found = scanFolder(path, patterns, tr("Acquire files") + QStringLiteral(" : "), dialog);
    } else {
        found.append(path);
    }
    if (found.size() > 1) {
        dialog.setBarMode(true);
        dialog.setCurrent(0);
        dialog.setTotal(int(found.size()));
        dialog.show();
    }
    addFoundFiles(found, dialog);
}

void MainWindow::addFoundFiles(const QStringList &files, ProgressDialog &dialog)
{
    // New rows go into the list in batches: each insertion makes the view lay out all its rows at
    // the next event processing, which row by row would cost time in the square of the rows.
    ListWidgetFiles *list = ui->listWidgetFiles;
    QList<QListWidgetItem *> batch;
    QSet<QString> batchPaths;
    QElapsedTimer sinceInsert;
    sinceInsert.start();
    const auto insertBatch = [&] {
        for (QListWidgetItem *item : std::as_const(batch))
            list->addItem(item);
        batch.clear();
        batchPaths.clear();
        sinceInsert.restart();
    };
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files.at(i);
        if (!list->containsPath(path) && !batchPaths.contains(path)) {
            auto *item = new FileListItem(path);
            item->setText(displayText(item, list->count() + int(batch.size())));
            batch.append(item);
            batchPaths.insert(path);
        }
        dialog.setCurrent(i);
        if (sinceInsert.hasExpired(batchIntervalMs))
            insertBatch();
        QCoreApplication::processEvents();
        if (dialog.isHidden())
            break;
    }
    insertBatch();
}

void MainWindow::onFileListAdded(const QMimeData *data)
{
    if (!data)
        return;
    const QList<QUrl> urls = data->urls();
    QStringList paths;
    for (const QUrl &url : urls) {
        // A web link has no local path; it would only make a row that names no file.
        const QString path = url.toLocalFile();
        if (!path.isEmpty())
            paths.append(path);
    }
    acquirePaths(paths);
}

void MainWindow::acquirePaths(const QStringList &paths)
{
    for (const QString &path : paths)
        acquireFiles(path);
}

void MainWindow::onClickedFileList(int idx)
{
    bool acted = true;
    if (idx == 2)
        acted = moveCurrentFile(-1);
    else if (idx == 3)
        acted = moveCurrentFile(1);
    else if (idx == 4)
        acted = removeSelectedFiles();
    if (!acted)
        return;
    ui->listWidgetFiles->scrollToItem(ui->listWidgetFiles->currentItem());
    // The chain numbers rows by position, so moved and following rows get new names.
    if (ui->buttonPreview->isChecked())
        on_buttonPreview_clicked();
}

bool MainWindow::moveCurrentFile(int offset)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const int row = list->currentRow();
    const int target = row + offset;
    if (offset < 0 ? row < 1 : row >= list->count() - 1)
        return false;
    if (row < 0) {
        list->setCurrentRow(0);
        return true;
    }
    list->insertItem(target, list->takeItem(row));
    list->setCurrentRow(target);
    return true;
}

bool MainWindow::removeSelectedFiles()
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return false;
    const int row = current.row();
    // Whole runs at once: one model change per run instead of one per row.
    for (const auto &[first, count] : rowRunsFromBottom(list->selectionModel()->selectedIndexes()))
        list->model()->removeRows(first, count);
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
    return true;
}
