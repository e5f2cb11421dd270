#include "engine/runjournal.h"

#include "base/applog.h"
#include "engine/filerenamer.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>

RunJournal::RunJournal(JournalStore store)
    : journalStore(std::move(store))
    , lock(journalStore.folder())
{ }

void RunJournal::setUndo(const QString &reverts, const QVector<int> &revertedSteps)
{
    record.kind = RenameJournal::Kind::Undo;
    record.reverts = reverts;
    record.revertedSteps = revertedSteps;
}

void RunJournal::setStartedMs(qint64 startedMs)
{
    fixedStartMs = startedMs;
}

bool RunJournal::runStarting(const RenamePlan &plan, QString *error)
{
    // A plan whose every item has a step is shared as it is; otherwise the items without one
    // are left out and the steps renumbered.
    const QVector<RenamePlan::Item> &items = plan.items();
    const QVector<RenamePlan::Step> &steps = plan.steps();
    if (plan.count(RenamePlan::Status::Rename) == items.size()) {
        record.plan = plan;
    } else {
        QVector<int> newIndex(items.size(), -1);
        QVector<RenamePlan::Item> kept;
        QVector<RenamePlan::Step> renumbered = steps;
        for (RenamePlan::Step &step : renumbered) {
            int &index = newIndex[step.item];
            if (index < 0) {
                index = int(kept.size());
                kept.append(items.at(step.item));
            }
            step.item = index;
        }
        record.plan = RenamePlan(std::move(kept), std::move(renumbered));
    }
    // Every file's identity, and every folder's: undo and recovery touch nothing that is not
    // still the file in the folder the run renamed.
    QVector<RenamePlan::Item> recorded = record.plan.items();
    record.identities.resize(recorded.size());
    QHash<QString, Platform::FileIdentity> folders;
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        RenamePlan::Item &item = recorded[i];
        record.identities[i]
            = Platform::fileIdentity(FileRenamer::joinPath(item.folder, item.oldName));
        if (!item.folderIdentity.valid) {
            auto known = folders.find(item.folder);
            if (known == folders.end())
                known = folders.insert(item.folder, Platform::fileIdentity(item.folder));
            item.folderIdentity = known.value();
        }
    }
    record.plan = RenamePlan(std::move(recorded), record.plan.steps());
    if (!lock.acquire(JournalLock::defaultWaitMs, error))
        return false;
    record.startedMs = fixedStartMs > 0 ? fixedStartMs : QDateTime::currentMSecsSinceEpoch();
    record.state = RenameJournal::State::Unfinished;
    name = journalStore.create(record.startedMs, record.planText(), error);
    if (name.isEmpty()) {
        lock.release();
        return false;
    }
    journalStore.prune();
    return true;
}

void RunJournal::runEnded(const RenamePlan &plan, const std::vector<bool> &done)
{
    Q_UNUSED(plan)
    if (name.isEmpty())
        return;
    record.done = done;
    record.state = RenameJournal::State::Finished;
    // The renames reach the disk before the journal says they were made.
    QSet<QString> folders;
    const QVector<RenamePlan::Step> &steps = record.plan.steps();
    for (qsizetype i = 0; i < steps.size() && size_t(i) < done.size(); ++i) {
        const QString &folder = record.plan.items().at(steps.at(i).item).folder;
        if (done[size_t(i)] && !folders.contains(folder)) {
            folders.insert(folder);
            if (!Platform::syncFolder(folder))
                AppLog::instance()->write(tr("The folder %1 could not be synchronised to the disk.")
                                              .arg(QDir::toNativeSeparators(folder)));
        }
    }
    QString error;
    if (!journalStore.append(name, RenameJournal::endText(record.plan, done), &error))
        AppLog::instance()->write(
            tr("The end of the renaming could not be written to its journal %1: %2")
                .arg(journalStore.folder() + name, error));
    lock.release();
}

bool RunJournal::stepDetour(int step, const QString &temporary, QString *error)
{
    if (name.isEmpty())
        return true;
    QString why;
    if (journalStore.append(
            name, RenameJournal::detourText(record.plan.steps().at(step).item, temporary), &why))
        return true;
    if (error)
        *error = tr("The journal could not be written: %1").arg(why);
    return false;
}
