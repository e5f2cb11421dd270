/*
 * Moves or removes rows of the file list, with an index choosing the action: 2 moves up, 3 down, 4
 * removes the selection. A helper that finds nothing to act on returns false, which ends the call.
 * Otherwise the current row is scrolled into view and a shown preview is planned again.
 */
#include "mainwindow/mainwindow.h"

#include "mainwindow/listwidgetfiles.h"
#include "ui_mainwindow.h"

#include <QItemSelection>

#include <algorithm>
#include <vector>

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
    // Without a current row (-1) a move up stops here, while a move down in a filled list goes on
    // and selects the first row.
    if (offset < 0 ? row < 1 : row >= list->count() - 1)
        return false;
    if (row < 0) {
        list->setCurrentRow(0);
        return true;
    }
    // The row is taken out before the insert, so target counts in the shortened list: row 2 moved
    // down goes in at 3, behind its old neighbour.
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
    std::vector<int> rows;
    for (const QItemSelectionRange &range : list->selectionModel()->selection()) {
        for (int selected = range.top(); selected <= range.bottom(); ++selected)
            rows.push_back(selected);
    }
    list->removeRowsAt(std::move(rows));
    if (list->count() > 0)
        list->setCurrentRow(std::min(row, list->count() - 1));
    return true;
}
