#include "mainwindow/mainwindow.h"

#include "engine/filerenamer.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "rules/ruleentry.h"
#include "ui_mainwindow.h"

#include <QDir>

#include <algorithm>
#include <vector>

namespace {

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
