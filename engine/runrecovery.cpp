/*
 * Works out from the disk how far a run got whose journal has no end mark, then takes it back or
 * keeps it. findInterrupted takes the store's lock, settles journals that have ended, brings files
 * back from detours and fills `found` with the runs that need an answer. question counts from
 * `found`; recover acts on the choice, with a reverse plan run through RenameRun or by closing
 * open cycles. Either way close writes the steps that still stand into the journal. The lock is
 * held from a successful search until recover is through.
 */
#include "engine/runrecovery.h"

#include "base/applog.h"
#include "engine/filerenamer.h"
#include "engine/renamerun.h"
#include "engine/runobserver.h"
#include "engine/undoplan.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using Move = RenamePlan::Move;

Platform::FileIdentity identityOf(const RenamePlan::Item &item, const QString &name)
{
    return Platform::fileIdentity(FileRenamer::joinPath(item.folder, name));
}

// A folder recovery may rename in: the one the run recorded, still under its path.
bool folderIsTheRuns(const RenamePlan::Item &item)
{
    return item.folderIdentity.valid && Platform::fileIdentity(item.folder) == item.folderIdentity;
}

// A name whose identity cannot be read counts as absent, whatever the cause.
bool exists(const RenamePlan::Item &item, const QString &name)
{
    return identityOf(item, name).valid;
}

void log(const QString &line)
{
    AppLog::instance()->write(line);
}

// Keeps which steps of a run were done.
// Keeps which steps of a run were done, and writes the temporary names of its changes of letter
// case into the journal being recovered, under the item of that journal the step moves.
class DoneSteps final : public RunObserver
{
public:
    // Keeps references, not copies: the store, the journal name, the plan and the step map must
    // outlive the observer.
    DoneSteps(const JournalStore &store, const QString &journal, const RenamePlan &runPlan,
        const QVector<int> &revertedSteps)
        : store(store)
        , journal(journal)
        , runPlan(runPlan)
        , revertedSteps(revertedSteps)
    { }
    bool runStarting(const RenamePlan &, QString *) override { return true; }
    void runEnded(const RenamePlan &, const std::vector<bool> &stepsDone) override
    {
        done = stepsDone;
    }
    bool stepDetour(int step, const QString &temporary, QString *error) override
    {
        // `step` counts in the undo's plan, but the record needs an item of the recovered
        // journal's plan. With revertedSteps = {2, 1, 0}, undo step 0 takes back run step 2, and
        // that step's item is written down.
        const int item = runPlan.steps().at(revertedSteps.at(step)).item;
        return store.append(journal, RenameJournal::detourText(item, temporary), error);
    }

    // Written on the run's thread by runEnded; read it after RenameRun::wait() has returned.
    std::vector<bool> done;

private:
    const JournalStore &store;
    const QString &journal;
    const RenamePlan &runPlan;
    const QVector<int> &revertedSteps;
};

} // namespace

RunRecovery::RunRecovery(JournalStore journalStore)
    : store(std::move(journalStore))
    , lock(store.folder())
{ }

// Answers from the disk as it is now, one bool per step of the plan. Cycles come before straight
// moves, because the second pass reads results of the first.
std::vector<bool> RunRecovery::stepsDone(const RenameJournal &journal)
{
    const QVector<RenamePlan::Item> &items = journal.plan.items();
    const QVector<RenamePlan::Step> &steps = journal.plan.steps();
    std::vector<bool> done(size_t(steps.size()), false);

    // The steps that rename into each name.
    QHash<QString, int> stepInto;
    stepInto.reserve(steps.size());
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RenamePlan::Item &item = items.at(steps.at(i).item);
        stepInto.insert(
            FileRenamer::joinPath(item.folder, journal.plan.target(steps.at(i))), int(i));
    }

    // 1. A parked file is found by its identity: at its temporary name the cycle was open, at its
    // new name closed.
    QVector<int> parkStep(items.size(), -1);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const RenamePlan::Step &step = steps.at(i);
        if (step.move == Move::ToTemporary) {
            parkStep[step.item] = int(i);
            continue;
        }
        if (step.move != Move::FromTemporary || parkStep[step.item] < 0)
            continue;
        const RenamePlan::Item &item = items.at(step.item);
        const Platform::FileIdentity recorded = step.item < journal.identities.size()
            ? journal.identities.at(step.item)
            : Platform::FileIdentity();
        bool parked = false;
        bool closed = false;
        if (recorded.valid) {
            closed = identityOf(item, item.newName) == recorded;
            parked = !closed && identityOf(item, item.temporaryName) == recorded;
        } else {
            parked = exists(item, item.temporaryName);
        }
        done[size_t(parkStep[step.item])] = parked || closed;
        done[size_t(i)] = closed;
    }

    // 2. A file moved straight is gone from its old name, unless a later step, done, has moved
    // another file into that name; so the steps are read from the last one back.
    for (qsizetype i = steps.size() - 1; i >= 0; --i) {
        const RenamePlan::Step &step = steps.at(i);
        if (step.move != Move::Direct)
            continue;
        const RenamePlan::Item &item = items.at(step.item);
        if (!exists(item, item.newName) && !exists(item, item.oldName))
            continue; // gone from both names: nothing of it to move
        // Swapping a and b parks a in step 0, moves b to a in step 1 and the parked file to b in
        // step 2. With step 2 done, b exists again although step 1 was carried out: `into` is 2
        // and done[2] is true, so step 1 counts as done. Stopped before step 1, b exists too, but
        // done[2] is false and so is step 1.
        const int into = stepInto.value(FileRenamer::joinPath(item.folder, item.oldName), -1);
        // A parking or closing step was decided by the first pass, so its index may lie on either
        // side of i. A straight step must come later in the plan to have been decided by this loop
        // already.
        const bool laterDone = into > i || (into >= 0 && steps.at(into).move != Move::Direct)
            ? done[size_t(into)]
            : false;
        done[size_t(i)] = !exists(item, item.oldName) || laterDone;
    }
    return done;
}

// Writes into the journal of the reverted run which of its steps still stand, then deletes the
// undo's own journal. The order matters: stopped in between, the next pass finds undoName among
// settledUndos, skips the writing and just deletes. `known` is the reverted run's journal where
// the caller has it parsed already. False means the writing failed; the undo's journal then stays.
bool RunRecovery::settleUndo(const JournalStore &store, const QString &undoName,
    const RenameJournal &undo, const std::vector<bool> &undoDone, bool undone, QString *error,
    const RenameJournal *known)
{
    RenameJournal read;
    QString why;
    const bool readable = known || store.read(undo.reverts, read, &why);
    const RenameJournal &reverted = known ? *known : read;
    if (readable && reverted.state == RenameJournal::State::Finished
        && !reverted.settledUndos.contains(undoName)) {
        QByteArray text = RenameJournal::endText(reverted.plan,
            UndoPlan::remainingDone(reverted.done, undo.revertedSteps, undoDone), undoName);
        if (undone)
            text += RenameJournal::undoneText();
        // A group cut off after the last one that counts would hide this one from the reader.
        if (!store.cut(undo.reverts, reverted.recordsEnd, &why)
            || !store.append(undo.reverts, text, &why)) {
            if (error)
                *error = why;
            return false;
        }
    }
    store.remove(undoName);
    return true;
}

void RunRecovery::settleEnded()
{
    for (const JournalStore::Summary &summary : store.list())
        settleQuietly(summary);
}

// True means the caller has nothing more to do with this journal, even where a write failed and
// was logged. False leaves it to the caller: it does not read, or its run or undo was cut short.
bool RunRecovery::settleQuietly(const JournalStore::Summary &summary)
{
    if (summary.readable && summary.kind == RenameJournal::Kind::Run
        && summary.state != RenameJournal::State::Unfinished)
        return true;
    RenameJournal journal;
    if (!store.read(summary.name, journal, nullptr))
        return false;
    if (journal.kind == RenameJournal::Kind::Run) {
        if (journal.state == RenameJournal::State::Unfinished)
            return false;
        QString why;
        if (!store.cut(summary.name, journal.recordsEnd, &why))
            log(tr("The end of the journal %1 could not be cut: %2")
                    .arg(store.folder() + summary.name, why));
        return true;
    }
    RenameJournal reverted;
    // An undo can be unfinished by its own journal and settled all the same: the reverted run's
    // journal already names it, and just the deletion is outstanding.
    const bool settled = store.read(journal.reverts, reverted, nullptr)
        && reverted.settledUndos.contains(summary.name);
    if (!settled && journal.state == RenameJournal::State::Unfinished)
        return false;
    QString why;
    if (!settleUndo(store, summary.name, journal, journal.done, false, &why)) {
        log(tr("The journal %1 could not be brought up to date: %2")
                .arg(store.folder() + journal.reverts, why));
        // settleUndo returned before deleting the undo's journal, so a later pass comes across it
        // again.
        return true;
    }
    if (!settled)
        log(tr("The undo of journal %1 had ended without being written into it: it is now.")
                .arg(store.folder() + journal.reverts));
    return true;
}

bool RunRecovery::findInterrupted()
{
    found.clear();
    // A wait of 0 gives up at once when the lock is held elsewhere. RunJournal holds it from the
    // start of a run until its end is written, so an unfinished journal seen under the lock
    // belongs to a run that was cut short, not to one under way.
    if (!lock.acquire(0))
        return false;
    for (const JournalStore::Summary &summary : store.list()) {
        if (settleQuietly(summary))
            continue;
        Interrupted run;
        run.name = summary.name;
        QString error;
        QByteArray text;
        if (!store.readText(summary.name, text, &error)
            || !RenameJournal::parse(text, run.journal, &error)) {
            // Without a parsed journal there is no plan to recover from, but parked files are
            // still looked for in its raw text.
            const int back = bringBackParked(RenameJournal::parkedItems(text));
            log(back == 0
                    ? tr("The journal %1 does not read (%2): it is set aside, nothing is renamed.")
                          .arg(store.folder() + summary.name, error)
                    : tr("The journal %1 does not read (%2): it is set aside; only the %3 files "
                         "it had parked under a temporary name are renamed back.")
                          .arg(store.folder() + summary.name, error)
                          .arg(back));
            store.setAside(summary.name);
            continue;
        }
        if (run.journal.state != RenameJournal::State::Unfinished)
            continue;
        // Must come before stepsDone, which looks at the old, new and parked names but not at a
        // detour's temporary name.
        bringBackDetours(run.journal);
        run.done = stepsDone(run.journal);
        bool anyFound = false;
        for (const RenamePlan::Item &item : run.journal.plan.items()) {
            if (!folderIsTheRuns(item))
                continue;
            if (exists(item, item.oldName) || exists(item, item.newName)
                || (!item.temporaryName.isEmpty() && exists(item, item.temporaryName))) {
                anyFound = true;
                break;
            }
        }
        if (!anyFound && !run.journal.plan.items().isEmpty()) {
            log(tr("The interrupted renaming of journal %1 names no file that still exists: it "
                   "is closed, nothing is renamed.")
                    .arg(store.folder() + summary.name));
            close(run, std::vector<bool>(run.done.size(), false), true);
            continue;
        }
        // Prepending reverses the store's order: the run listed last is recovered first.
        found.prepend(run);
    }
    if (found.isEmpty())
        lock.release();
    return !found.isEmpty();
}

int RunRecovery::renamedFiles() const
{
    int renamed = 0;
    for (const Interrupted &run : found)
        renamed += RenameJournal::renamedFiles(run.journal.plan, run.done);
    return renamed;
}

int RunRecovery::totalFiles() const
{
    int total = 0;
    for (const Interrupted &run : found)
        total += int(run.journal.plan.items().size());
    return total;
}

// The count is given as approximate because the steps done are inferred from names and identities
// on the disk. Ask before recover, which empties `found`.
QString RunRecovery::question() const
{
    return tr("The last renaming was interrupted after about %1 of %2 files.")
        .arg(renamedFiles())
        .arg(totalFiles());
}

QString RunRecovery::undoText()
{
    return tr("Undo those renames");
}

QString RunRecovery::keepText()
{
    return tr("Keep them");
}

RunRecovery::Report RunRecovery::recover(Choice choice)
{
    log(question() + QLatin1Char(' ')
        + tr("Chosen: %1").arg(choice == Choice::Undo ? undoText() : keepText()));
    Report report;
    for (Interrupted &run : found) {
        if (choice == Choice::Undo)
            undo(run, report);
        else
            keep(run, report);
    }
    found.clear();
    lock.release();
    return report;
}

void RunRecovery::undo(Interrupted &run, Report &report)
{
    QVector<int> reverted;
    RenameRun undoRun(
        UndoPlan::build(run.journal.plan, run.done, &reverted, run.journal.identities));
    int failed = 0;
    QStringList &failures = report.failures;
    // The direct connection runs the lambda on the run's thread. This thread sits in wait()
    // without an event loop, so a queued call would not arrive before the counts are read. As it
    // is blocked meanwhile, `failed` and `failures` are used by one thread at a time.
    QObject::connect(
        &undoRun, &RenameRun::outcomesReady, &undoRun,
        [&](const QVector<RenameRun::Outcome> &outcomes) {
            for (const RenameRun::Outcome &outcome : outcomes) {
                if (outcome.renamed)
                    continue;
                ++failed;
                const RenamePlan::Item &item = undoRun.plan().items().at(outcome.item);
                log(tr("Not renamed back: %1 -> %2: %3")
                        .arg(FileRenamer::joinPath(item.folder, item.oldName), item.newName,
                            outcome.reason));
                failures.append(
                    tr("%1 \u2192 %2: %3").arg(item.oldName, item.newName, outcome.reason));
            }
        },
        Qt::DirectConnection);
    // Not journaled itself: interrupted again, the next start works out the same from the disk.
    DoneSteps observer(store, run.name, run.journal.plan, reverted);
    undoRun.setObserver(&observer);
    undoRun.start();
    undoRun.wait();
    const std::vector<bool> &undoDone = observer.done;
    const std::vector<bool> remaining = UndoPlan::remainingDone(run.done, reverted, undoDone);
    const int renamedBack = RenameJournal::renamedFiles(undoRun.plan(), undoDone);
    // The files the undo set out to take back, a parked one among them.
    report.files += RenameJournal::renamedFiles(
        undoRun.plan(), std::vector<bool>(size_t(undoRun.plan().steps().size()), true));
    report.settled += renamedBack;
    log(tr("%1 files renamed back, %2 failed.").arg(renamedBack).arg(failed));
    close(run, remaining, std::find(remaining.begin(), remaining.end(), true) == remaining.end());
}

int RunRecovery::bringBackParked(const QVector<RenameJournal::Parked> &parked)
{
    FileRenamer renamer;
    int back = 0;
    for (const RenameJournal::Parked &file : parked) {
        const RenamePlan::Item &item = file.item;
        // Only the very file the run parked, in the very folder: a damaged record names no other.
        if (!folderIsTheRuns(item) || identityOf(item, item.temporaryName) != file.identity)
            continue;
        // The old name is tried first, the new one when that fails, for instance because the old
        // name is taken. The comparison adds at most 1 per file.
        back += renamer.rename(item.folder, item.temporaryName, item.oldName)
                == FileRenamer::Result::Renamed
            || renamer.rename(item.folder, item.temporaryName, item.newName)
                == FileRenamer::Result::Renamed;
    }
    return back;
}

// A detour is written down before its file gets the temporary name, so a record alone does not
// mean the file is there: the disk decides. A file without a recorded identity is accepted by its
// name and folder.
void RunRecovery::bringBackDetours(const RenameJournal &journal)
{
    const QVector<RenamePlan::Item> &items = journal.plan.items();
    FileRenamer renamer;
    for (const RenameJournal::Detour &detour : journal.detours) {
        const RenamePlan::Item &item = items.at(detour.item);
        const Platform::FileIdentity recorded = journal.identities.value(detour.item);
        const Platform::FileIdentity found = identityOf(item, detour.temporaryName);
        if (!found.valid || !folderIsTheRuns(item) || (recorded.valid && found != recorded))
            continue;
        QString why;
        // Either name will do for what follows: stepsDone reads from the disk which of the two the
        // file has.
        const bool back = renamer.rename(item.folder, detour.temporaryName, item.oldName, &why)
                == FileRenamer::Result::Renamed
            || renamer.rename(item.folder, detour.temporaryName, item.newName, &why)
                == FileRenamer::Result::Renamed;
        if (!back)
            log(tr("A file of the interrupted renaming stays named %1: %2")
                    .arg(FileRenamer::joinPath(item.folder, detour.temporaryName), why));
    }
}

void RunRecovery::keep(Interrupted &run, Report &report)
{
    // An open cycle is closed as the run would have closed it; a file that still cannot go on
    // goes back to its old name.
    const QVector<RenamePlan::Item> &items = run.journal.plan.items();
    const QVector<RenamePlan::Step> &steps = run.journal.plan.steps();
    FileRenamer renamer;
    // Only the run's own file, in the run's own folder, is moved on.
    const auto move = [&](int index, const QString &from, const QString &to, QString *why) {
        const RenamePlan::Item &item = items.at(index);
        // value() gives an invalid identity past the end of the list; the folder check alone then
        // decides.
        const Platform::FileIdentity recorded = run.journal.identities.value(index);
        if (!folderIsTheRuns(item) || (recorded.valid && identityOf(item, from) != recorded)) {
            if (why)
                *why = tr("It is no longer the file, or the folder, the renaming recorded.");
            return false;
        }
        return renamer.rename(item.folder, from, to, why) == FileRenamer::Result::Renamed;
    };
    // A cycle is open when its parking step is done and its closing step is not. For a swap of a
    // and b stopped after parking a, `open` is 0 and `closing` is 2: step 1 moves b to a, which
    // frees b for the parked file.
    for (qsizetype open = 0; open < steps.size(); ++open) {
        if (steps.at(open).move != Move::ToTemporary || !run.done[size_t(open)])
            continue;
        qsizetype closing = open + 1;
        while (closing < steps.size() && steps.at(closing).move != Move::FromTemporary)
            ++closing;
        if (closing == steps.size() || run.done[size_t(closing)])
            continue;
        for (qsizetype i = open + 1; i < closing; ++i) {
            const RenamePlan::Step &step = steps.at(i);
            // Taken in plan order, since a move can free the name the next one needs. A refused
            // move is not reported here; its step stays not done, and the parked file may then
            // find its new name taken.
            if (!run.done[size_t(i)])
                run.done[size_t(i)] = move(step.item, run.journal.plan.source(step),
                    run.journal.plan.target(step), nullptr);
        }
        const int parked = steps.at(open).item;
        const RenamePlan::Item &item = items.at(parked);
        QString why;
        // Had step 1 failed in that swap, b would still be taken and a still free: the parked file
        // goes back to a, and its parking step no longer counts as done. It stays parked when both
        // names are refused.
        if (move(parked, item.temporaryName, item.newName, &why)) {
            run.done[size_t(closing)] = true;
        } else if (move(parked, item.temporaryName, item.oldName, &why)) {
            run.done[size_t(open)] = false;
        } else {
            log(tr("A file of the interrupted renaming stays named %1: %2")
                    .arg(FileRenamer::joinPath(item.folder, item.temporaryName), why));
            report.failures.append(
                tr("%1 \u2192 %2: %3").arg(item.oldName, item.temporaryName, why));
        }
    }
    // The files the run was to rename: those all its steps would have renamed.
    report.files += RenameJournal::renamedFiles(
        run.journal.plan, std::vector<bool>(size_t(steps.size()), true));
    report.settled += RenameJournal::renamedFiles(run.journal.plan, run.done);
    close(run, run.done, false);
}

// Ends the journal with the steps in `done`, which may differ from run.done. A failure is logged
// and not returned; the journal can then turn up as interrupted in the next search.
void RunRecovery::close(const Interrupted &run, const std::vector<bool> &done, bool undone)
{
    QString error;
    if (run.journal.kind == RenameJournal::Kind::Undo) {
        // An interrupted undo: what it took back is no longer done in the run it undid.
        if (!settleUndo(store, run.name, run.journal, done, false, &error))
            log(tr("The journal %1 could not be brought up to date: %2")
                    .arg(store.folder() + run.journal.reverts, error));
        return;
    }
    // What recovery renamed reaches the disk before the journal says so.
    QSet<QString> folders;
    for (const RenamePlan::Item &item : run.journal.plan.items()) {
        if (!folders.contains(item.folder)) {
            folders.insert(item.folder);
            Platform::syncFolder(item.folder);
        }
    }
    QByteArray text = RenameJournal::endText(run.journal.plan, done);
    if (undone)
        text += RenameJournal::undoneText();
    // The append is tried just after a successful cut: behind a group that was cut off, the new
    // end would be hidden from the reader.
    if (!store.cut(run.name, run.journal.recordsEnd, &error)
        || !store.append(run.name, text, &error))
        log(tr("The journal %1 could not be closed: %2").arg(store.folder() + run.name, error));
}
