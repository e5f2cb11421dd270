#include "engine/renamerun.h"

#include "engine/filerenamer.h"
#include "engine/folderidentities.h"
#include "engine/runobserver.h"

#include <QElapsedTimer>
#include <QHash>

#include <algorithm>

namespace {

// Outcomes cross to the caller's thread in batches: one queued call per file would cost more
// than the rename itself.
constexpr int batchSize = 4096;
constexpr int batchIntervalMs = 25;

std::function<void(int)> &beforeStepHook()
{
    static std::function<void(int)> hook;
    return hook;
}

// Per folder of a plan, its last step and whether the run has renamed a file in it.
struct FolderSteps
{
    qsizetype last = 0;
    bool renamed = false;
};

QHash<QString, FolderSteps> stepsByFolder(const RenamePlan &plan)
{
    QHash<QString, FolderSteps> folders;
    // An entry is found anew only where the folder changes, the one time one is inserted.
    FolderSteps *entry = nullptr;
    const QString *previous = nullptr;
    const QVector<RenamePlan::Step> &steps = plan.steps();
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const QString &folder = plan.items().at(steps.at(i).item).folder;
        if (!previous || folder != *previous) {
            entry = &folders[folder];
            previous = &folder;
        }
        entry->last = i;
    }
    return folders;
}

} // namespace

RunObserver::~RunObserver() = default;

void RunObserver::folderFinished(const QString &) { }

bool RunObserver::stepDetour(int, const QString &, QString *)
{
    return true;
}

RenameRun::RenameRun(RenamePlan plan, QObject *parent)
    : QObject(parent)
    , runPlan(std::move(plan))
{
    qRegisterMetaType<QVector<RenameRun::Outcome>>();
}

RenameRun::~RenameRun()
{
    cancel();
    wait();
}

void RenameRun::start()
{
    thread.reset(QThread::create([this] { execute(); }));
    thread->start();
}

bool RenameRun::isFinished() const
{
    return !thread || thread->isFinished();
}

void RenameRun::wait()
{
    if (thread)
        thread->wait();
}

void RenameRun::setBeforeStepHook(std::function<void(int)> hook)
{
    beforeStepHook() = std::move(hook);
}

void RenameRun::execute()
{
    const std::function<void(int)> hook = beforeStepHook();
    using Move = RenamePlan::Move;
    QString error;
    if (runObserver && !runObserver->runStarting(runPlan, &error)) {
        Q_EMIT finished(false, error);
        return;
    }
    const QVector<RenamePlan::Step> &steps = runPlan.steps();
    const QVector<RenamePlan::Item> &items = runPlan.items();
    std::vector<bool> done(size_t(steps.size()), false);
    FileRenamer renamer;
    // A plan with files' identities (an undo) refuses any other file: each folder is read once
    // for them, and kept in step with the renames below.
    const bool checksFiles = std::any_of(items.cbegin(), items.cend(),
        [](const RenamePlan::Item &item) { return item.fileIdentity.valid; });
    FolderIdentities files;
    // Once the run is past a folder's last step, the observer may sync it while the run goes on.
    QHash<QString, FolderSteps> folderSteps;
    if (runObserver)
        folderSteps = stepsByFolder(runPlan);
    // Nothing is inserted from here on: the entry stays valid.
    FolderSteps *stepsHere = nullptr;
    QVector<Outcome> batch;
    QElapsedTimer sinceBatch;
    sinceBatch.start();
    const auto flush = [&] {
        if (!batch.isEmpty())
            Q_EMIT outcomesReady(batch);
        batch.clear();
        sinceBatch.restart();
    };

    QString folderPath;
    Platform::FileIdentity folderNow;
    // The renames went through the folder the path named when its first step came: only then
    // can the path it has now be where that folder moved (a link put in its place is not).
    bool handleIsTheFolder = false;
    const auto leaveFolder = [&](qsizetype next) {
        if (stepsHere && stepsHere->renamed && stepsHere->last < next)
            runObserver->folderFinished(folderPath);
        if (folderPath.isEmpty() || !handleIsTheFolder)
            return;
        const QString now = renamer.folderNamed(folderPath).currentPath();
        if (now == folderPath)
            return;
        // The outcomes before the move name the old path: they go first.
        flush();
        Q_EMIT folderMoved(folderPath, now);
    };
    bool cycleBroken = false; // the open cycle could not park its file: its other steps wait
    bool cancelled = false;
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RenamePlan::Step &step = steps.at(i);
        if (hook)
            hook(int(i));
        if (!step.continuesCycle && cancelRequested.load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        const RenamePlan::Item &item = items.at(step.item);
        if (item.folder != folderPath) {
            leaveFolder(i);
            folderPath = item.folder;
            stepsHere = runObserver ? &folderSteps[folderPath] : nullptr;
            // Read as the rows' identities were, without following a link: a listed link to a
            // folder is that link, and a link put in the folder's place is not the folder. Where
            // the path names a folder (not a link), the handle the renames go through must be
            // that folder, not one swapped in between.
            folderNow = Platform::fileIdentity(folderPath);
            const Platform::FileIdentity opened = renamer.folderNamed(folderPath).identity();
            if (opened.kind == folderNow.kind && opened != folderNow)
                folderNow = {};
            handleIsTheFolder = opened.valid && opened == folderNow
                && (!item.folderIdentity.valid || item.folderIdentity == folderNow);
            if (checksFiles) {
                qsizetype stepsHere = 1;
                while (handleIsTheFolder && i + stepsHere < steps.size()
                    && items.at(steps.at(i + stepsHere).item).folder == folderPath)
                    ++stepsHere;
                files.reset(folderPath, handleIsTheFolder ? stepsHere : 0, opened);
            }
        }
        Outcome outcome;
        outcome.item = step.item;
        bool report = true;
        if (item.folderIdentity.valid && item.folderIdentity != folderNow) {
            outcome.reason = tr("Its folder has been replaced since the file was added.");
            report = step.move != Move::FromTemporary;
        } else if (step.continuesCycle && cycleBroken) {
            outcome.reason = tr("Another file of its cycle could not be moved.");
            report = step.move != Move::FromTemporary;
        } else if (step.move != Move::FromTemporary && item.fileIdentity.valid
            && files.identity(runPlan.source(step)) != item.fileIdentity) {
            outcome.reason = tr("Another file has taken its name since.");
            cycleBroken = step.move == Move::ToTemporary;
        } else {
            const auto detour = [&](const QString &temporary, QString *why) {
                return !runObserver || runObserver->stepDetour(int(i), temporary, why);
            };
            const bool renamed = renamer.rename(folderPath, runPlan.source(step),
                                     runPlan.target(step), &outcome.reason, &outcome.leftAt, detour)
                == FileRenamer::Result::Renamed;
            done[size_t(i)] = renamed;
            outcome.renamed = renamed;
            if (stepsHere && (renamed || !outcome.leftAt.isEmpty()))
                stepsHere->renamed = true;
            if (renamed)
                files.renamed(runPlan.source(step), runPlan.target(step));
            else if (!outcome.leftAt.isEmpty())
                files.renamed(runPlan.source(step), outcome.leftAt);
            if (step.move == Move::ToTemporary) {
                cycleBroken = !renamed;
                report = !renamed;
                outcome.renamed = false;
            } else if (step.move == Move::FromTemporary && !renamed) {
                // The parked file goes back to its old name; only where that is taken too does it
                // stay parked, and the report says where it is.
                QString backReason;
                if (renamer.rename(folderPath, item.temporaryName, item.oldName, &backReason)
                    == FileRenamer::Result::Renamed) {
                    files.renamed(item.temporaryName, item.oldName);
                } else {
                    outcome.reason += QLatin1Char(' ')
                        + tr("The file is now named %1.").arg(item.temporaryName);
                    outcome.leftAt = item.temporaryName;
                }
            }
        }
        if (report)
            batch.append(outcome);
        taken.store(int(i + 1), std::memory_order_relaxed);
        if (batch.size() >= batchSize || sinceBatch.hasExpired(batchIntervalMs))
            flush();
    }
    // No step is taken after this one, also after a cancel.
    leaveFolder(steps.size());
    flush();
    if (runObserver)
        runObserver->runEnded(runPlan, done);
    Q_EMIT finished(cancelled, QString());
}
