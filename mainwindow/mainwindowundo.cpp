#include "mainwindow/mainwindow.h"

#include "base/applog.h"
#include "base/journallock.h"
#include "dialogs/reportbox.h"
#include "engine/filerenamer.h"
#include "engine/foldercontents.h"
#include "engine/journalstore.h"
#include "engine/redoplan.h"
#include "engine/renamerun.h"
#include "engine/runjournal.h"
#include "engine/undorun.h"
#include "mainwindow/filelistitem.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/progressdialog.h"
#include "ui_mainwindow.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHash>
#include <QMenu>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// What an undo or a redo did, as its report counts it.
struct Settled
{
    int reached = 0; // files tried
    int done = 0; // of those, files renamed
    QStringList failures;
    bool cancelled = false;
    QString error; // why it did not start
};

// How long the window waits for work it hands to a worker before it shows the dialog.
constexpr unsigned long quietWorkMs = 20;

// The row of each stored path.
using RowsByPath = QHash<QString, int>;

RowsByPath rowsByPath(const QStringList &paths)
{
    RowsByPath rows;
    rows.reserve(paths.size());
    for (qsizetype row = 0; row < paths.size(); ++row)
        rows.insert(paths.at(row), int(row));
    return rows;
}

QStringList storedPaths(const ListWidgetFiles *list)
{
    QStringList paths;
    paths.reserve(list->count());
    for (int row = 0; row < list->count(); ++row)
        paths.append(list->storedPath(row));
    return paths;
}

// Runs the work on a thread of its own while the window waits, behind the "Please wait" dialog
// when it takes longer than a moment; the window takes no input meanwhile. The work reads
// journals and plans: it cannot stop in the middle, and Cancel only hides the dialog.
void runOffThread(QWidget *parent, const std::function<void()> &work)
{
    const std::unique_ptr<QThread> worker(QThread::create(work));
    worker->start();
    if (worker->wait(quietWorkMs))
        return;
    ProgressDialog dialog(parent);
    dialog.setWindowTitle(MainWindow::tr("Please wait"));
    QObject::connect(worker.get(), &QThread::finished, &dialog, &ProgressDialog::workerEnded);
    if (!worker->isFinished())
        dialog.runWorker([] { return 0; }, [] {});
    worker->wait();
}

// Carries out an undo's or a redo's run behind the progress dialog. The rows that show a file of
// the run follow it by their path: item i's row is the one rowOf gives for its old name.
template<typename Run>
Settled carryOut(QWidget *parent, Run &run, const RenamePlan &plan, ListWidgetFiles *list,
    const RowsByPath &rowOf)
{
    Settled settled;
    QObject::connect(
        &run, &Run::outcomesReady, parent, [&](const QVector<RenameRun::Outcome> &batch) {
            for (const RenameRun::Outcome &outcome : batch) {
                const RenamePlan::Item &item = plan.items().at(outcome.item);
                ++settled.reached;
                if (!outcome.renamed) {
                    settled.failures.append(
                        MainWindow::failureLine(item.oldName, item.newName, outcome.reason));
                    continue;
                }
                ++settled.done;
                const int row = rowOf.value(FileRenamer::joinPath(item.folder, item.oldName), -1);
                if (row >= 0)
                    list->item(row)->setData(
                        Qt::UserRole, FileRenamer::joinPath(item.folder, item.newName));
            }
        });
    ProgressDialog dialog(parent);
    dialog.setWindowTitle(MainWindow::tr("Please wait"));
    dialog.setTotal(int(plan.steps().size()));
    QObject::connect(&run, &Run::finished, &dialog, [&](bool cancelled, const QString &error) {
        settled.cancelled = cancelled;
        settled.error = error;
        dialog.workerEnded();
    });
    run.start();
    dialog.runWorker([&run] { return run.stepsTaken(); }, [&run] { run.cancel(); });
    return settled;
}

int filesToRename(const RenamePlan &plan)
{
    return int(std::count_if(plan.items().cbegin(), plan.items().cend(),
        [](const RenamePlan::Item &item) { return item.status == RenamePlan::Status::Rename; }));
}

} // namespace

void MainWindow::setupUndo()
{
    // A focused text field takes Ctrl+Z first (its shortcut override): it keeps undoing typing.
    connect(ui->actionUndoLastRun, &QAction::triggered, this, &MainWindow::undoLastRun);
    // Also the window's own: Ctrl+Z works while the toolbar's button is out of sight.
    addAction(ui->actionUndoLastRun);

    // The runs that can be undone, on the Undo button's menu: one of them undoes back to it.
    menuUndoHistory = new QMenu(this);
    menuUndoHistory->setObjectName(QStringLiteral("menuUndoHistory"));
    connect(menuUndoHistory, &QMenu::aboutToShow, this, &MainWindow::fillUndoHistory);
    ui->actionUndoLastRun->setMenu(menuUndoHistory);
    if (auto *button
        = qobject_cast<QToolButton *>(ui->toolBar->widgetForAction(ui->actionUndoLastRun))) {
        button->setObjectName(QStringLiteral("toolButtonUndoLastRun"));
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }

    actionRedo = new QAction(this);
    actionRedo->setObjectName(QStringLiteral("actionRedo"));
    connect(actionRedo, &QAction::triggered, this, &MainWindow::redoLastUndo);
    addAction(actionRedo);
    const QList<QAction *> bar = ui->toolBar->actions();
    const qsizetype undoAt = bar.indexOf(ui->actionUndoLastRun);
    ui->toolBar->insertAction(bar.value(undoAt + 1), actionRedo);
    if (QWidget *button = ui->toolBar->widgetForAction(actionRedo))
        button->setObjectName(QStringLiteral("toolButtonRedo"));
    retranslateUndo();
    // A command renames or undoes without this window: its journals tell when. The folder is
    // watched from the data directory until it exists.
    auto *watcher = new QFileSystemWatcher(this);
    const auto watchJournals = [this, watcher] {
        const QString journals = QDir::cleanPath(JournalStore().folder());
        if (!watcher->directories().contains(journals) && QFileInfo(journals).isDir())
            watcher->addPath(journals);
        updateUndoAction();
    };
    watcher->addPath(QDir::currentPath());
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, watchJournals);
    watchJournals();
}

// The texts made here rather than in the form; the form's own ones are set again first, and
// the Undo action's tooltip among them, which only the journal can tell.
void MainWindow::retranslateUndo()
{
    if (QWidget *button = ui->toolBar->widgetForAction(ui->actionUndoLastRun))
        button->setAccessibleName(tr("Undo Last Run"));
    if (actionRedo) {
        actionRedo->setText(tr("Redo"));
        actionRedo->setStatusTip(
            tr("Renames the files of the last undone run again (Ctrl+Shift+Z)"));
        actionRedo->setShortcut(QKeySequence(tr("Ctrl+Shift+Z")));
        if (QWidget *button = ui->toolBar->widgetForAction(actionRedo))
            button->setAccessibleName(tr("Redo"));
    }
    updateUndoAction();
}

QString MainWindow::runTimeText(qint64 startedMs) const
{
    const QDateTime started = QDateTime::fromMSecsSinceEpoch(startedMs);
    // Hours and minutes, as the locale writes them; the date too for a run of another day.
    QString format = locale().timeFormat(QLocale::ShortFormat);
    format.remove(QLatin1String(":ss"));
    if (started.date() != QDate::currentDate())
        format = locale().dateFormat(QLocale::ShortFormat) + QLatin1Char(' ') + format;
    return locale().toString(started, format);
}

void MainWindow::updateUndoAction()
{
    const JournalStore store;
    const JournalStore::Summary last = store.lastUndoable();
    QAction *action = ui->actionUndoLastRun;
    action->setEnabled(!last.name.isEmpty());
    if (last.name.isEmpty()) {
        action->setToolTip(tr("Nothing to undo"));
    } else {
        const QString when = runTimeText(last.startedMs);
        action->setToolTip(last.renamedFiles == 1
                ? tr("Undo the renaming of 1 file at %1").arg(when)
                : tr("Undo the renaming of %1 files at %2").arg(last.renamedFiles).arg(when));
    }
    if (!actionRedo)
        return;
    const JournalStore::Summary redo = store.lastRedoable();
    actionRedo->setEnabled(!redo.name.isEmpty());
    actionRedo->setToolTip(redo.name.isEmpty()
            ? tr("Nothing to redo")
            : tr("Rename again the files of the run of %1 (Ctrl+Shift+Z)")
                  .arg(runTimeText(redo.startedMs)));
}

void MainWindow::fillUndoHistory()
{
    menuUndoHistory->clear();
    const JournalStore store;
    const QVector<JournalStore::Summary> runs = store.undoable();
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const JournalStore::Summary &run = runs.at(i);
        // The first renaming of the run as an example; journals do not change, so it is read once.
        auto example = undoExamples.find(run.name);
        if (example == undoExamples.end()) {
            RenameJournal journal;
            QString error;
            QString text;
            if (store.read(run.name, journal, &error) && !journal.plan.items().isEmpty()) {
                const RenamePlan::Item &first = journal.plan.items().first();
                text = tr("%1 \u2192 %2").arg(first.oldName, first.newName);
            }
            example = undoExamples.insert(run.name, text);
        }
        const QString files
            = run.renamedFiles == 1 ? tr("1 file") : tr("%1 files").arg(run.renamedFiles);
        QString text = runTimeText(run.startedMs) + QStringLiteral(", ") + files;
        if (!example.value().isEmpty())
            text += QStringLiteral(": ") + example.value();
        QAction *entry = menuUndoHistory->addAction(text);
        entry->setObjectName(QStringLiteral("actionUndoBack%1").arg(i + 1));
        entry->setToolTip(
            i == 0 ? tr("Undo this run") : tr("Undo this run and the %1 after it").arg(i));
        connect(entry, &QAction::triggered, this, [this, i] { undoRuns(int(i) + 1); });
    }
    if (runs.isEmpty())
        menuUndoHistory->addAction(tr("Nothing to undo"))->setEnabled(false);
}

void MainWindow::undoLastRun()
{
    if (ui->actionUndoLastRun->isEnabled())
        undoRuns(1);
}

void MainWindow::undoRuns(int count)
{
    leavePreviewForRun();
    int total = 0;
    Settled all;
    // Newest first: each undo takes back the newest run still standing.
    for (int i = 0; i < count; ++i) {
        UndoRun undo;
        QString error;
        bool prepared = false;
        RowsByPath rowOf;
        // Reading a long journal and finding the rows of its files takes a while.
        runOffThread(
            this, [&undo, &error, &prepared, &rowOf, paths = storedPaths(ui->listWidgetFiles)] {
                prepared = undo.prepare(&error);
                if (prepared)
                    rowOf = rowsByPath(paths);
            });
        if (!prepared) {
            all.error = error;
            break;
        }
        const Settled settled = carryOut(this, undo, undo.plan(), ui->listWidgetFiles, rowOf);
        if (!settled.error.isEmpty()) {
            all.error = settled.error;
            break;
        }
        total += undo.reverted().renamedFiles;
        all.done += settled.done;
        all.failures += settled.failures;
        if (settled.cancelled) {
            all.cancelled = true;
            all.reached = filesToRename(undo.plan()) - settled.reached;
            break;
        }
    }
    on_buttonPreview_clicked();
    updateUndoAction();
    if (total == 0 && !all.error.isEmpty()) {
        showRunError(all.error);
        return;
    }
    if (!all.error.isEmpty())
        AppLog::instance()->write(all.error);
    // `reached` holds, after a cancel, the files the cancelled undo did not reach.
    showRenameReport(total, tr("Renamed back"), all.done, all.failures,
        all.cancelled && all.reached > 0 ? ReportBox::cancelledUndoNote(all.reached) : QString());
}

void MainWindow::redoLastUndo()
{
    const JournalStore store;
    // Held from the choice of the run to its end: a command cannot undo or redo it meanwhile.
    JournalLock lock(store.folder());
    QString busy;
    if (!lock.acquire(JournalLock::defaultWaitMs, &busy)) {
        showRunError(busy);
        return;
    }
    const JournalStore::Summary target = store.lastRedoable();
    if (target.name.isEmpty())
        return;
    RenameJournal undone;
    QString error;
    if (!store.read(target.name, undone, &error)) {
        updateUndoAction();
        showRunError(tr("The run cannot be redone: its journal %1 does not read: %2")
                         .arg(store.folder() + target.name, error));
        return;
    }
    leavePreviewForRun();
    // The plan is worked out anew, with the checks of every run: a name taken since fails alone.
    RenamePlan redone;
    RowsByPath rowOf;
    runOffThread(this, [&redone, &rowOf, &undone, paths = storedPaths(ui->listWidgetFiles)] {
        DiskFolderContents contents;
        redone = RenamePlan::build(RedoPlan::requests(undone), contents);
        rowOf = rowsByPath(paths);
    });
    RenameRun run(std::move(redone));
    RunJournal journal(store);
    journal.setStartedMs(target.startedMs);
    run.setObserver(&journal);
    const RenamePlan &plan = run.plan();
    QStringList refused;
    for (qsizetype i = 0; i < plan.items().size(); ++i) {
        const RenamePlan::Item &item = plan.items().at(i);
        if (item.status != RenamePlan::Status::Rename
            && item.status != RenamePlan::Status::Unchanged)
            refused.append(failureLine(item.oldName, item.newName, plan.reason(int(i))));
    }
    AppLog::instance()->write(
        tr("Redo of the run of %1 started").arg(runTimeText(target.startedMs)));
    const Settled settled = carryOut(this, run, plan, ui->listWidgetFiles, rowOf);
    // The run stands again under its own time (what was refused stays as it is); its undone
    // journal has served.
    if (settled.error.isEmpty())
        store.remove(target.name);
    on_buttonPreview_clicked();
    updateUndoAction();
    if (!settled.error.isEmpty()) {
        showRunError(settled.error);
        return;
    }
    const int notReached = filesToRename(plan) - settled.reached;
    showRenameReport(int(plan.items().size()), tr("Processed"), settled.done,
        refused + settled.failures,
        settled.cancelled && notReached > 0 ? ReportBox::cancelledRunNote(notReached) : QString());
}
