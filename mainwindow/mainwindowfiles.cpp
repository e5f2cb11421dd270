#include "mainwindow/mainwindow.h"

#include "engine/filerenamer.h"
#include "engine/foldercontents.h"
#include "engine/renameplan.h"
#include "mainwindow/filelistdelegate.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "metadata/metadatacache.h"
#include "rules/ruleentry.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

// Changes of the rows that come together (a batch of a drop, a sort) are planned once.
constexpr int planRefreshDelayMs = 50;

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
    if (file) {
        if (const QString *kept = file->newName(ruleChainVersion, row))
            return *kept;
    }
    ChainNotes notes;
    const QString chained = Rules::applyChain(
        activeRules, name, row, RuleContext{ FileListItem::pathOf(item), metadataCache }, &notes);
    // A name that waits for the file's fields is not kept: it is worked out again when they come.
    if (file && !notes.pending)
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
    ListWidgetFiles *list = ui->listWidgetFiles;
    if (planRefresh)
        planRefresh->stop();
    const bool previewing = ui->buttonPreview->isChecked();
    RenamePlan plan;
    if (previewing)
        plan = planListedFiles();
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setText(displayText(item, row));
        if (FileListItem *file = FileListItem::of(item)) {
            if (!previewing) {
                file->clearPlanStatus();
                continue;
            }
            const RenamePlan::Status status = plan.items().at(row).status;
            file->setPlanStatus(int(status),
                FileListDelegate::isConflict(int(status)) ? plan.reason(row) : QString());
        }
    }
    // The marks are no roles the view is told of: one repaint shows them all.
    list->viewport()->update();
    showPlanSummary(plan, previewing);
}

RenamePlan MainWindow::planListedFiles() const
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    QVector<RenameRequest> requests;
    requests.reserve(list->count());
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        FileRenamer::PathParts parts = FileRenamer::splitPath(FileListItem::pathOf(item));
        QString target = newName(item, parts.name, row);
        const FileListItem *file = FileListItem::of(item);
        requests.append({ std::move(parts.folder), std::move(parts.name), std::move(target),
            file ? file->folderIdentity() : Platform::FileIdentity() });
    }
    DiskFolderContents contents;
    return RenamePlan::build(requests, contents);
}

void MainWindow::showPlanSummary(const RenamePlan &plan, bool previewing)
{
    QLabel *summary = ui->labelPlanSummary;
    summary->setVisible(previewing && ui->listWidgetFiles->count() > 0);
    if (!summary->isVisibleTo(this))
        return;
    const int total = int(plan.items().size());
    const int renamed = plan.count(RenamePlan::Status::Rename);
    const int unchanged = plan.count(RenamePlan::Status::Unchanged);
    const int conflicts = total - renamed - unchanged;
    const QString files = total == 1 ? tr("1 file") : tr("%1 files").arg(total);
    const QString failing
        = conflicts == 1 ? tr("1 conflict") : tr("%1 conflicts").arg(conflicts);
    summary->setText(tr("%1: %2 to rename, %3 unchanged, %4")
                         .arg(files, QString::number(renamed), QString::number(unchanged), failing));
}

void MainWindow::setupPreview()
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    list->setItemDelegate(new FileListDelegate(list));
    // Every change of the rows reaches the plan: added, removed, moved or sorted rows, whoever
    // made them. Changes that come together are planned once.
    planRefresh = new QTimer(this);
    planRefresh->setSingleShot(true);
    planRefresh->setInterval(planRefreshDelayMs);
    connect(planRefresh, &QTimer::timeout, this, &MainWindow::refreshPlanWhenIdle);
    QAbstractItemModel *rows = list->model();
    const auto schedule = [this] {
        // The rows also go when the window is destroyed, after its form.
        if (ui && ui->buttonPreview->isChecked())
            planRefresh->start();
    };
    connect(rows, &QAbstractItemModel::rowsInserted, planRefresh, schedule);
    connect(rows, &QAbstractItemModel::rowsRemoved, planRefresh, schedule);
    connect(rows, &QAbstractItemModel::rowsMoved, planRefresh, schedule);
    connect(rows, &QAbstractItemModel::modelReset, planRefresh, schedule);
    connect(rows, &QAbstractItemModel::layoutChanged, planRefresh, schedule);
}

void MainWindow::refreshPlanWhenIdle()
{
    // While a long loop runs in a modal dialog (acquisition), the rows are still coming.
    if (QApplication::activeModalWidget()) {
        planRefresh->start();
        return;
    }
    if (ui->buttonPreview->isChecked())
        on_buttonPreview_clicked();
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
