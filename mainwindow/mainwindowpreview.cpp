#include "mainwindow/mainwindow.h"

#include "engine/filerenamer.h"
#include "engine/nameworker.h"
#include "engine/renameplan.h"
#include "mainwindow/filelistdelegate.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "metadata/metadatacache.h"
#include "rules/ruleentry.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QTimer>

#include <utility>

namespace {

// Changes of the rows that come together (a batch of a drop, a sort) are planned once.
constexpr int planRefreshDelayMs = 50;
// Changes in the folders come in bursts (a copy, a download): planned once the burst is over.
constexpr int folderChangeDelayMs = 300;
// The folders watched at most; beyond that a change on disk is only seen at the next plan.
constexpr int foldersWatchedAtMost = 2048;
constexpr int foldersWatchedAtOnce = 128;
// The plan's marks are shown in slices of about this long, the clock read every so many rows.
constexpr qint64 planSliceMs = 10;
constexpr int planCheckRows = 1024;

} // namespace

void MainWindow::on_buttonPreview_clicked()
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    if (planRefresh)
        planRefresh->stop();
    if (ui->buttonPreview->isChecked()) {
        list->setPreviewShown(true);
        // Short lists show their names at once; longer ones as the worker hands them over.
        startNaming(true);
        nameWorker->settle();
        return;
    }
    if (namingForPreview)
        nameWorker->cancel();
    planShowing.reset();
    // Every row forgets the preview's names and marks at once.
    list->setPreviewShown(false);
    showPlanSummary(RenamePlan(), false);
    keepPreviewPlan(nullptr);
}

void MainWindow::setupNaming()
{
    nameWorker = new NameWorker(this);
    connect(nameWorker, &NameWorker::rowsNamed, this, &MainWindow::takeNames);
    connect(nameWorker, &NameWorker::planned, this, &MainWindow::takeNamedPlan);
}

quint64 MainWindow::startNaming(bool forPreview)
{
    ListWidgetFiles *list = ui->listWidgetFiles;
    NameRequest request;
    for (const RuleEntry *entry : std::as_const(activeRules))
        request.chain.push_back(entry->clone());
    const bool readsFields = Rules::chainReadsFileFields(activeRules);
    const int hashKinds = Rules::chainContentHashes(activeRules);
    const int rows = list->count();
    request.rows.resize(rows);
    for (int row = 0; row < rows; ++row) {
        QListWidgetItem *item = list->item(row);
        NameRow &named = request.rows[row];
        named.path = FileListItem::pathOf(item);
        named.row = row;
        if (const FileListItem *file = FileListItem::of(item)) {
            named.folderIdentity = file->folderIdentity();
            named.handName = file->handName();
            // The name the row shows is the one the run uses: a kept name is not worked out again.
            // The worker checks the place in the folder it was kept for.
            if (const QString *kept = file->newName(ruleChainVersion, row, file->newNameFolder())) {
                named.fixedName = *kept;
                named.fixedFolderRow = file->newNameFolder();
            }
        }
        if (readsFields && !named.fixedName && named.handName.isEmpty()) {
            if (const FileMetadata *fields = metadataCache->fields(named.path))
                named.fields = std::make_shared<const FileMetadata>(*fields);
        }
        if (hashKinds != 0 && !named.fixedName && named.handName.isEmpty()) {
            if (const FileHashes *hashes = metadataCache->hashes(named.path, hashKinds))
                named.hashes = std::make_shared<const FileHashes>(*hashes);
        }
    }
    request.withPlan = true;
    request.options = chainOptions;
    namingChain = ruleChainVersion;
    namingRows = list->changeCount();
    namingForPreview = forPreview;
    namedPlan.reset();
    namingRequest = nameWorker->start(std::move(request));
    return namingRequest;
}

bool MainWindow::namingIsCurrent(quint64 request) const
{
    // Rows changed since the request: its names belong to other rows, and another request
    // follows.
    return request == namingRequest && namingRows == ui->listWidgetFiles->changeCount();
}

QString MainWindow::chainNote(const NamedRow &named)
{
    QStringList note = named.problems;
    if (!named.missing.isEmpty())
        note.prepend(tr("The file lacks %1; the rule's fallback text stands in its place.")
                         .arg(named.missing.join(QStringLiteral(", "))));
    return note.join(QLatin1Char(' '));
}

void MainWindow::takeNames(quint64 request, int first, const QVector<NamedRow> &names)
{
    if (!namingIsCurrent(request))
        return;
    ListWidgetFiles *list = ui->listWidgetFiles;
    const bool showing = namingForPreview && ui->buttonPreview->isChecked();
    // Fields that arrived since the request make its names stale: they show until the next
    // request's come, but are not kept.
    const bool keeping = namingChain == ruleChainVersion;
    for (int i = 0; i < names.size(); ++i) {
        const int row = first + i;
        QListWidgetItem *item = list->item(row);
        FileListItem *file = FileListItem::of(item);
        const NamedRow &named = names.at(i);
        if (file && keeping) {
            const int folderRow = named.folderRow;
            switch (named.source) {
            case NamedRow::Source::Chain:
                // A name that waits for the file's fields is not kept: it is worked out again
                // when they come.
                if (!named.pending)
                    file->keepNewName(namingChain, row, named.newName, chainNote(named), folderRow);
                break;
            case NamedRow::Source::TooSlow:
                file->keepNewName(
                    namingChain, row, named.newName, NameWorker::tooSlowNote(), folderRow);
                break;
            case NamedRow::Source::LeftOut:
                file->keepNewName(
                    namingChain, row, named.newName, NameWorker::leftOutNote(), folderRow);
                break;
            case NamedRow::Source::Fixed:
                break;
            }
        }
        if (showing && file)
            file->setPreviewName(named.newName);
    }
    if (showing)
        list->textsChanged(first, first + int(names.size()) - 1);
}

void MainWindow::takeNamedPlan(quint64 request, const std::shared_ptr<const RenamePlan> &plan)
{
    if (!namingIsCurrent(request) || namingChain != ruleChainVersion)
        return;
    if (!namingForPreview) {
        namedPlan = plan;
        return;
    }
    if (!ui->buttonPreview->isChecked())
        return;
    // The files that move with each row, listed or not, in the plan's order.
    planCompanions.clear();
    const QVector<RenamePlan::Item> &items = plan->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).followsRow >= 0)
            planCompanions[items.at(i).followsRow].append(items.at(i).oldName);
    }
    planShowing = plan;
    showPlanRows(request, plan, 0);
}

void MainWindow::showPlanRows(
    quint64 request, const std::shared_ptr<const RenamePlan> &plan, int first)
{
    if (planShowing != plan || !namingIsCurrent(request) || namingChain != ruleChainVersion
        || !ui->buttonPreview->isChecked()) {
        if (planShowing == plan)
            planShowing.reset();
        return;
    }
    ListWidgetFiles *list = ui->listWidgetFiles;
    const int rows = std::min(list->count(), int(plan->items().size()));
    QElapsedTimer slice;
    slice.start();
    int row = first;
    for (; row < rows; ++row) {
        // A long list in slices: the window answers in between.
        if ((row - first) % planCheckRows == planCheckRows - 1 && slice.hasExpired(planSliceMs))
            break;
        showPlanRow(list, *plan, planCompanions, row);
    }
    list->textsChanged(first, row - 1);
    if (row < rows) {
        QTimer::singleShot(
            0, this, [this, request, plan, row] { showPlanRows(request, plan, row); });
        return;
    }
    planShowing.reset();
    planCompanions.clear();
    showPlanSummary(*plan, true);
    keepPreviewPlan(plan);
}

void MainWindow::showPlanRow(ListWidgetFiles *list, const RenamePlan &plan,
    const QHash<int, QStringList> &companions, int row)
{
    FileListItem *file = FileListItem::of(list->item(row));
    if (!file)
        return;
    const QVector<RenamePlan::Item> &items = plan.items();
    const RenamePlan::Item &planned = items.at(row);
    QString together;
    if (planned.followsRow >= 0 && planned.followsRow < items.size())
        together = tr("Renamed with %1").arg(items.at(planned.followsRow).oldName);
    else if (const auto found = companions.constFind(row); found != companions.cend())
        together = tr("Moves with it: %1").arg(found->join(QStringLiteral(", ")));
    const auto withCompanions = [&together](const QString &note) {
        return together.isEmpty() ? note
            : note.isEmpty()      ? together
                                  : note + QLatin1Char('\n') + together;
    };
    if (FileListDelegate::isConflict(int(planned.status))) {
        file->setPlanStatus(int(planned.status), withCompanions(plan.reason(row)));
        return;
    }
    // The plan's name is what the run gives: a numbered name, or the old one of a kept file.
    if (planned.resolution != RenamePlan::Resolution::None)
        file->setPreviewName(planned.newName);
    QString note = plan.note(row);
    if (!planned.byHand && !file->newNameNote().isEmpty())
        note = note.isEmpty() ? file->newNameNote() : file->newNameNote() + QLatin1Char(' ') + note;
    const auto kind = planned.resolution == RenamePlan::Resolution::Numbered
        ? FileListItem::PlanKind::Numbered
        : planned.byHand ? FileListItem::PlanKind::ByHand
                         : FileListItem::PlanKind::Chain;
    file->setPlanStatus(int(planned.status), withCompanions(note), kind);
}

std::shared_ptr<const RenamePlan> MainWindow::planForRun()
{
    const quint64 request = startNaming(false);
    if (!nameWorker->settle()) {
        ProgressDialog dialog(this);
        dialog.setWindowTitle(tr("Please wait"));
        dialog.setTotal(ui->listWidgetFiles->count());
        connect(nameWorker, &NameWorker::finished, &dialog, [&dialog, request](quint64 ended) {
            if (ended == request)
                dialog.workerEnded();
        });
        dialog.runWorker([this] { return nameWorker->rowsDone(); },
            [this, &dialog] {
                nameWorker->cancel();
                dialog.workerEnded();
            });
    }
    return request == namingRequest ? namedPlan : nullptr;
}

bool MainWindow::previewBusy() const
{
    return (nameWorker && nameWorker->isBusy()) || planShowing != nullptr;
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
            watchingFor.reset();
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
    watchingFor.reset();
    if (wanted.isEmpty() || !fits) {
        previewPlanWatched = fits;
        return;
    }
    foldersToWatch = QStringList(wanted.begin(), wanted.end());
    watchingFor = previewPlan;
    watchFailed = false;
    watchNextFolders();
}

void MainWindow::watchNextFolders()
{
    // A newer plan, or a change seen in a folder, has taken over.
    if (!watchingFor || watchingFor != previewPlan)
        return;
    // Each watch is a call into the system: a thousand of them are added a slice at a time.
    const QStringList slice = foldersToWatch.mid(0, foldersWatchedAtOnce);
    foldersToWatch.remove(0, slice.size());
    watchFailed = !folderWatcher->addPaths(slice).isEmpty() || watchFailed;
    if (!foldersToWatch.isEmpty()) {
        QTimer::singleShot(0, this, &MainWindow::watchNextFolders);
        return;
    }
    watchingFor.reset();
    previewPlanWatched = !watchFailed;
}

void MainWindow::showPlanSummary(const RenamePlan &plan, bool previewing)
{
    QLabel *summary = ui->labelPlanSummary;
    summary->setVisible(previewing && ui->listWidgetFiles->count() > 0);
    if (!summary->isVisibleTo(this))
        return;
    const int total = int(plan.items().size());
    const int numbered = plan.numberedCount();
    const int renamed = plan.count(RenamePlan::Status::Rename) - numbered;
    const int unchanged = plan.count(RenamePlan::Status::Unchanged);
    const int conflicts = total - renamed - numbered - unchanged;
    const QString files = total == 1 ? tr("1 file") : tr("%1 files").arg(total);
    const QString failing = conflicts == 1 ? tr("1 conflict") : tr("%1 conflicts").arg(conflicts);
    QString text;
    if (numbered == 0) {
        text = tr("%1: %2 to rename, %3 unchanged, %4")
                   .arg(files, QString::number(renamed), QString::number(unchanged), failing);
    } else {
        // Numbering leaves no conflict of taken names; the count of other faults shows when
        // there are.
        text = tr("%1: %2 to rename, %3 numbered, %4 unchanged")
                   .arg(files, QString::number(renamed), QString::number(numbered),
                       QString::number(unchanged));
        if (conflicts > 0)
            text += QStringLiteral(", ") + failing;
    }
    // Unlisted companion files are part of the plan's files; the line says how many.
    const int companions = total - ui->listWidgetFiles->count();
    if (companions > 0)
        text += companions == 1 ? tr(" (1 companion file not in the list)")
                                : tr(" (%1 companion files not in the list)").arg(companions);
    summary->setText(text);
}

void MainWindow::setupPreview()
{
    setupNaming();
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
