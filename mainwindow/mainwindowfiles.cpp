#include "mainwindow/mainwindow.h"

#include "mainwindow/listwidgetfiles.h"
#include "ui_mainwindow.h"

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
