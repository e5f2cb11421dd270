#include "engine/runjournal.h"

#include "base/applog.h"
#include "engine/filerenamer.h"
#include "engine/folderidentities.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Folders read per thread, and the threads reading at most, as the plan's listing reads them.
constexpr int foldersPerThread = 64;
constexpr int readingThreadsAtMost = 4;

} // namespace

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
    recordIdentities();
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

void RunJournal::recordIdentities()
{
    // Every file's identity, and every folder's: undo and recovery touch nothing that is not
    // still the file in the folder the run renamed.
    const QVector<RenamePlan::Item> &items = record.plan.items();
    record.identities.resize(items.size());
    // The items of each folder, so each folder is read once however the rows are ordered.
    QHash<QString, QVector<int>> folderItems;
    // Valid until the next folder is inserted, which only ever replaces it.
    QVector<int> *lastFolder = nullptr;
    const QString *lastFolderName = nullptr;
    bool folderUnknown = false;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const RenamePlan::Item &item = items.at(i);
        folderUnknown = folderUnknown || !item.folderIdentity.valid;
        // An undo's step refuses any file but the one recorded: that is the file it moves.
        if (item.fileIdentity.valid) {
            record.identities[i] = item.fileIdentity;
            continue;
        }
        if (!lastFolderName || item.folder != *lastFolderName) {
            lastFolder = &folderItems[item.folder];
            lastFolderName = &item.folder;
        }
        lastFolder->append(int(i));
    }
    // Many folders are read by a few threads side by side: each mostly waits for the disk. Each
    // thread writes the identities of its own folders' items only.
    std::vector<const QVector<int> *> groups;
    groups.reserve(size_t(folderItems.size()));
    for (auto it = folderItems.cbegin(); it != folderItems.cend(); ++it)
        groups.push_back(&it.value());
    Platform::FileIdentity *identities = record.identities.data();
    const int threads = std::clamp(int(groups.size()) / foldersPerThread, 1, readingThreadsAtMost);
    const auto readEvery = [&](int first) {
        FolderIdentities files;
        for (size_t g = size_t(first); g < groups.size(); g += size_t(threads)) {
            const QVector<int> &indices = *groups[g];
            const RenamePlan::Item &any = items.at(indices.first());
            files.reset(any.folder, indices.size(), any.folderIdentity);
            for (const int i : indices)
                identities[i] = files.identity(items.at(i).oldName);
        }
    };
    std::vector<std::thread> readers;
    for (int thread = 1; thread < threads; ++thread)
        readers.emplace_back(readEvery, thread);
    readEvery(0);
    for (std::thread &reader : readers)
        reader.join();
    if (!folderUnknown)
        return;
    QVector<RenamePlan::Item> recorded = items;
    QHash<QString, Platform::FileIdentity> folders;
    for (RenamePlan::Item &item : recorded) {
        if (item.folderIdentity.valid)
            continue;
        auto known = folders.find(item.folder);
        if (known == folders.end())
            known = folders.insert(item.folder, Platform::fileIdentity(item.folder));
        item.folderIdentity = known.value();
    }
    record.plan = RenamePlan(std::move(recorded), record.plan.steps());
}

void RunJournal::runEnded(const RenamePlan &plan, const std::vector<bool> &done)
{
    Q_UNUSED(plan)
    if (name.isEmpty())
        return;
    record.done = done;
    record.state = RenameJournal::State::Finished;
    // The renames reach the disk before the journal says they were made: the folders the run
    // did not hand over as it went (it was cancelled, or came back to them) are synced now.
    const QVector<RenamePlan::Step> &steps = record.plan.steps();
    const QString *previous = nullptr;
    for (qsizetype i = 0; i < steps.size() && size_t(i) < done.size(); ++i) {
        const QString &folder = record.plan.items().at(steps.at(i).item).folder;
        if (!done[size_t(i)] || (previous && folder == *previous))
            continue;
        previous = &folder;
        if (!syncing.contains(folder)) {
            syncing.insert(folder);
            syncer.add(folder);
        }
    }
    for (const QString &folder : syncer.finish())
        AppLog::instance()->write(tr("The folder %1 could not be synchronised to the disk.")
                                      .arg(QDir::toNativeSeparators(folder)));
    QString error;
    if (!journalStore.append(name, RenameJournal::endText(record.plan, done), &error))
        AppLog::instance()->write(
            tr("The end of the renaming could not be written to its journal %1: %2")
                .arg(journalStore.folder() + name, error));
    lock.release();
}

void RunJournal::folderFinished(const QString &folder)
{
    if (name.isEmpty() || syncing.contains(folder))
        return;
    syncing.insert(folder);
    syncer.add(folder);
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
