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
#include <QFileSystemWatcher>
#include <QLabel>
#include <QSet>
#include <QTimer>

#include <future>

namespace {

// Changes of the rows that come together (a batch of a drop, a sort) are planned once.
constexpr int planRefreshDelayMs = 50;
// Changes in the folders come in bursts (a copy, a download): planned once the burst is over.
constexpr int folderChangeDelayMs = 300;
// Lists shorter than this read their folders on the spot; a thread would cost more.
constexpr int rowsWorthReadingAhead = 512;
// The folders watched at most; beyond that a change on disk is only seen at the next plan.
constexpr int foldersWatchedAtMost = 2048;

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
    const int folderRow = ui->listWidgetFiles->rowInFolder(row);
    if (file) {
        if (const QString *kept = file->newName(ruleChainVersion, row, folderRow))
            return *kept;
    }
    ChainNotes notes;
    RuleContext context{ FileListItem::pathOf(item), metadataCache };
    context.originalName = name;
    context.folderRow = folderRow;
    const QString chained = Rules::applyChain(activeRules, name, row, context, &notes);
    // A name that waits for the file's fields is not kept: it is worked out again when they come.
    if (file && !notes.pending) {
        QStringList note = notes.problems;
        if (!notes.missing.isEmpty())
            note.prepend(tr("The file lacks %1; the rule's fallback text stands in its place.")
                             .arg(notes.missing.join(QStringLiteral(", "))));
        file->keepNewName(
            ruleChainVersion, row, chained, note.join(QLatin1Char(' ')), folderRow);
    }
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
    std::shared_ptr<const RenamePlan> plan;
    if (previewing)
        plan = std::make_shared<const RenamePlan>(planListedFiles());
    for (int row = 0; row < list->count(); ++row) {
        QListWidgetItem *item = list->item(row);
        item->setText(displayText(item, row));
        if (FileListItem *file = FileListItem::of(item)) {
            if (!previewing) {
                file->clearPlanStatus();
                continue;
            }
            const RenamePlan::Status status = plan->items().at(row).status;
            file->setPlanStatus(int(status),
                FileListDelegate::isConflict(int(status)) ? plan->reason(row)
                                                          : file->newNameNote());
        }
    }
    // The marks are no roles the view is told of: one repaint shows them all.
    list->viewport()->update();
    showPlanSummary(plan ? *plan : RenamePlan(), previewing);
    keepPreviewPlan(plan);
}

RenamePlan MainWindow::planListedFiles() const
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    const int rows = list->count();
    QVector<RenameRequest> requests(rows);
    QVector<QString> folders(rows);
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem *item = list->item(row);
        FileRenamer::PathParts parts = FileRenamer::splitPath(FileListItem::pathOf(item));
        RenameRequest &request = requests[row];
        // Rows of one folder share its text, so comparing them later is cheap.
        request.folder = row > 0 && parts.folder == folders.at(row - 1) ? folders.at(row - 1)
                                                                        : std::move(parts.folder);
        request.oldName = std::move(parts.name);
        if (const FileListItem *file = FileListItem::of(item))
            request.folderIdentity = file->folderIdentity();
        folders[row] = request.folder;
    }
    // The folders are read on another thread while the chain works the new names out.
    DiskFolderContents contents;
    std::future<void> reading;
    if (rows >= rowsWorthReadingAhead)
        reading = std::async(std::launch::async,
            [&contents, folders = std::move(folders)] { contents.prefetch(folders); });
    for (int row = 0; row < rows; ++row) {
        RenameRequest &request = requests[row];
        request.newName = newName(list->item(row), request.oldName, row);
    }
    if (reading.valid())
        reading.get();
    return RenamePlan::build(requests, contents);
}

std::shared_ptr<const RenamePlan> MainWindow::currentPreviewPlan() const
{
    if (!previewPlan || !ui->buttonPreview->isChecked() || previewPlanChain != ruleChainVersion
        || previewPlanRows != ui->listWidgetFiles->changeCount() || !previewPlanWatched)
        return nullptr;
    return previewPlan;
}

void MainWindow::keepPreviewPlan(const std::shared_ptr<const RenamePlan> &plan)
{
    previewPlan = plan;
    previewPlanChain = ruleChainVersion;
    previewPlanRows = ui->listWidgetFiles->changeCount();
    previewPlanWatched = false;
    // Watching a thousand folders takes a while: the preview shows first, the watches follow
    // before the next input. Without a plan they end at once (a run is about to start).
    if (plan)
        QTimer::singleShot(0, this, &MainWindow::watchPlannedFolders);
    else
        watchPlannedFolders();
}

void MainWindow::watchPlannedFolders()
{
    QSet<QString> wanted;
    if (previewPlan) {
        const QVector<RenamePlan::Item> &items = previewPlan->items();
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (i == 0 || items.at(i).folder != items.at(i - 1).folder)
                wanted.insert(items.at(i).folder);
        }
    }
    if (!folderWatcher) {
        folderWatcher = new QFileSystemWatcher(this);
        connect(folderWatcher, &QFileSystemWatcher::directoryChanged, this, [this] {
            // The plan no longer says what the run would do: plan again after the burst.
            previewPlanWatched = false;
            if (ui && ui->buttonPreview->isChecked())
                planRefresh->start(folderChangeDelayMs);
        });
    }
    const QStringList watched = folderWatcher->directories();
    QStringList gone;
    for (const QString &folder : watched) {
        if (!wanted.remove(folder))
            gone.append(folder);
    }
    if (!gone.isEmpty())
        folderWatcher->removePaths(gone);
    const qsizetype room = foldersWatchedAtMost - (watched.size() - gone.size());
    const bool fits = wanted.size() <= room;
    if (!wanted.isEmpty() && fits)
        previewPlanWatched = folderWatcher->addPaths(QStringList(wanted.begin(), wanted.end())).isEmpty();
    else
        previewPlanWatched = fits;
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
        // A drop adds its rows one by one: the first starts the timer, the others find it going.
        if (ui && ui->buttonPreview->isChecked() && !planRefresh->isActive())
            planRefresh->start(planRefreshDelayMs);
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
