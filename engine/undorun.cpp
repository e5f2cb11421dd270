/*
 * Takes back the last run that can be undone, by means of a RenameRun over the reversed plan.
 * prepare() takes the store's lock, picks and reads that run and builds the plan; start() needs it
 * to have returned true. Settling passes the run's events to the undo's journal and at the end has
 * settle() write the result into the journal of the run taken back. explain() rewords failures on
 * their way out, and end() logs the totals, releases the lock and emits finished.
 */
#include "engine/undorun.h"

#include "base/applog.h"
#include "engine/filerenamer.h"
#include "engine/runrecovery.h"
#include "engine/undoplan.h"

#include <QDateTime>

namespace {

// A name whose identity cannot be read counts as not there.
bool exists(const QString &folder, const QString &name)
{
    return Platform::fileIdentity(FileRenamer::joinPath(folder, name)).valid;
}

} // namespace

// The undo's own journal; at the run's end, still on its thread, the settlement of the run taken
// back, so the caller's thread never waits for those writes.
class UndoRun::Settling final : public RunObserver
{
public:
    explicit Settling(UndoRun &undo)
        : undo(undo)
    { }
    bool runStarting(const RenamePlan &plan, QString *error) override
    {
        return undo.journal.runStarting(plan, error);
    }
    void runEnded(const RenamePlan &plan, const std::vector<bool> &done) override
    {
        // The undo's journal has to be ended first: settle() reads its done steps, and settling
        // removes its file.
        undo.journal.runEnded(plan, done);
        undo.settle();
    }
    bool stepDetour(int step, const QString &temporary, QString *error) override
    {
        return undo.journal.stepDetour(step, temporary, error);
    }
    void folderFinished(const QString &folder) override { undo.journal.folderFinished(folder); }

private:
    UndoRun &undo;
};

UndoRun::UndoRun(JournalStore journalStore, QObject *parent)
    : QObject(parent)
    , store(journalStore)
    , lock(journalStore.folder())
    , journal(journalStore)
{ }

UndoRun::~UndoRun() = default;

// On true the lock stays held until end(), so the journal read here still holds when settle()
// passes it on. Once the lock is taken, each return of false releases it.
bool UndoRun::prepare(QString *error)
{
    if (!lock.acquire(JournalLock::defaultWaitMs, error))
        return false;
    // An undo that ended without reaching its run's journal is settled first: otherwise its run
    // would look undoable still, and be taken back twice.
    RunRecovery(store).settleEnded();
    revertedRun = store.lastUndoable();
    if (revertedRun.name.isEmpty()) {
        lock.release();
        if (error)
            *error = tr("There is no renaming to undo.");
        return false;
    }
    QString why;
    if (!store.read(revertedRun.name, revertedJournal, &why)
        || revertedJournal.state != RenameJournal::State::Finished) {
        AppLog::instance()->write(
            tr("The journal %1 cannot be read (%2); it is set aside and nothing is renamed.")
                .arg(store.folder() + revertedRun.name, why));
        store.setAside(revertedRun.name);
        lock.release();
        if (error)
            *error = tr("The journal of the last renaming cannot be read, so it cannot be undone.");
        return false;
    }
    undoPlan = UndoPlan::build(
        revertedJournal.plan, revertedJournal.done, &revertedSteps, revertedJournal.identities);
    // Set before the run starts, so the undo's journal knows its run and steps, and a kill before
    // settle() is through can be made good at the next start.
    journal.setUndo(revertedRun.name, revertedSteps);
    return true;
}

void UndoRun::start()
{
    run = std::make_unique<RenameRun>(undoPlan);
    settling = std::make_unique<Settling>(*this);
    // The observer and the connections are in place before run->start(), or the first events could
    // be missed.
    run->setObserver(settling.get());
    connect(run.get(), &RenameRun::outcomesReady, this, &UndoRun::explain);
    connect(run.get(), &RenameRun::finished, this, &UndoRun::end);
    AppLog::instance()->write(tr("Undoing the renaming of %1 files of %2.")
                                  .arg(revertedRun.renamedFiles)
                                  .arg(QDateTime::fromMSecsSinceEpoch(revertedRun.startedMs)
                                           .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    run->start();
}

void UndoRun::cancel()
{
    if (run)
        run->cancel();
}

int UndoRun::stepsTaken() const
{
    return run ? run->stepsTaken() : 0;
}

void UndoRun::explain(QVector<RenameRun::Outcome> outcomes)
{
    const QVector<RenamePlan::Item> &items = undoPlan.items();
    for (RenameRun::Outcome &outcome : outcomes) {
        if (outcome.renamed)
            continue;
        ++failedFiles;
        const RenamePlan::Item &item = items.at(outcome.item);
        // The run's own reasons (a replaced folder, a broken cycle) say it already.
        if (!item.temporaryName.isEmpty()
            || (item.folderIdentity.valid
                && Platform::fileIdentity(item.folder) != item.folderIdentity))
            continue;
        // In the undo's items oldName is the name the run gave and newName the one to get back.
        // After a run from a.txt to b.txt, a missing b.txt gives the first reason, and b.txt
        // present with a.txt taken gives the second. Otherwise the reason that came with the
        // outcome stays.
        if (!exists(item.folder, item.oldName))
            outcome.reason = tr("No file is named %1 any more: it has been renamed, moved or "
                                "deleted since.")
                                 .arg(item.oldName);
        else if (exists(item.folder, item.newName))
            outcome.reason = tr("Its old name is taken again by another file.");
    }
    Q_EMIT outcomesReady(outcomes);
}

void UndoRun::settle()
{
    // The run's steps this undo took back are no longer done; the rest stays to undo. A run
    // that did not take its every step was cancelled.
    const RenameJournal &record = journal.journal();
    // Two of three steps taken means cancelled, and the run is not marked undone. A plan without
    // steps gives 0 < 0, which is not cancelled.
    const bool cancelled = run->stepsTaken() < undoPlan.steps().size();
    QString why;
    if (!RunRecovery::settleUndo(store, journal.fileName(), record, record.done, !cancelled, &why,
            &revertedJournal))
        AppLog::instance()->write(tr("The journal %1 could not be brought up to date: %2")
                                      .arg(store.folder() + revertedRun.name, why));
}

void UndoRun::end(bool cancelled, const QString &error)
{
    if (error.isEmpty()) {
        // Taken from the journal object and not from its file, which settle() may have removed by
        // now.
        const RenameJournal &record = journal.journal();
        const int back = RenameJournal::renamedFiles(undoPlan, record.done);
        AppLog::instance()->write(cancelled
                ? tr("Undo cancelled: %1 of %2 files have their old name again, %3 failed.")
                      .arg(back)
                      .arg(revertedRun.renamedFiles)
                      .arg(failedFiles)
                : tr("Undo finished: %1 of %2 files have their old name again, %3 failed.")
                      .arg(back)
                      .arg(revertedRun.renamedFiles)
                      .arg(failedFiles));
    }
    // Released before the signal, so a slot may start work that takes the store's lock itself.
    lock.release();
    Q_EMIT finished(cancelled, error);
}
