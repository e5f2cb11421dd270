#include "engine/nameworker.h"

#include "engine/companionplan.h"
#include "engine/companionunits.h"
#include "engine/filerenamer.h"
#include "engine/foldercontents.h"
#include "engine/renameplan.h"
#include "metadata/metadatasource.h"
#include "rules/ruleentry.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace {

// Rows handed over at once, and the longest a finished row waits to be handed over.
constexpr int batchRows = 2048;
constexpr qint64 batchNs = 15'000'000;
// Rows a chain that names many files in one go gets at most at once, and the times of a batch
// below which the next one is larger, above which it is smaller.
constexpr int rowsInOneGo = 256;
constexpr qint64 batchGrowNs = 1'000'000;
constexpr qint64 batchShrinkNs = 4'000'000;
// settle() waits for this much of the worker's work, and never longer than the wall limit.
constexpr qint64 settleWorkNs = 25'000'000;
constexpr qint64 settleWallNs = 1'000'000'000;
// settle() waits only for requests shorter than this.
constexpr int rowsWorthWaitingFor = 4096;
// Rows per part of a long list, and the parts named side by side at most.
constexpr int rowsPerPart = 16384;
constexpr int partsAtMost = 4;
// The longest the window's thread emits results in one go.
constexpr int deliverSliceMs = 20;
constexpr int watchdogIntervalMs = 100;
// Plans of fewer rows look their names up one by one; reading the folders ahead costs more.
constexpr int rowsWorthReadingAhead = 512;

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The fields and hashes the request gave for the row being named.
class RowFields final : public MetadataSource
{
public:
    const FileMetadata *fields(const QString &) override { return currentFields; }
    const FileHashes *hashes(const QString &, int) override { return currentHashes; }
    const FileMetadata *currentFields = nullptr;
    const FileHashes *currentHashes = nullptr;
};

QString currentName(const NameRow &row)
{
    return FileRenamer::splitPath(row.path).name;
}

// Calls take(i, folder, name) for every row, the folder and name split from its path. Rows of one
// folder share its text, so comparing them later is cheap.
template<typename Take> void splitRows(const QVector<NameRow> &rows, Take take)
{
    QString folder;
    for (int i = 0; i < rows.size(); ++i) {
        FileRenamer::PathParts parts = FileRenamer::splitPath(rows.at(i).path);
        if (i == 0 || parts.folder != folder)
            folder = std::move(parts.folder);
        take(i, folder, std::move(parts.name));
    }
}

QVector<RenameRequest> planRequests(
    const QVector<NameRow> &rows, const std::vector<NamedRow> &results)
{
    QVector<RenameRequest> requests(rows.size());
    splitRows(rows, [&](int i, const QString &folder, QString name) {
        RenameRequest &request = requests[i];
        request.folder = folder;
        request.oldName = std::move(name);
        request.newName = results[size_t(i)].newName;
        request.folderIdentity = rows.at(i).folderIdentity;
        request.handName = rows.at(i).handName;
    });
    return requests;
}

// The plan's items made straight from the rows, without a request per row in between.
QVector<RenamePlan::Item> planItems(
    const QVector<NameRow> &rows, const std::vector<NamedRow> &results)
{
    QVector<RenamePlan::Item> items(rows.size());
    splitRows(rows, [&](int i, const QString &folder, QString name) {
        RenamePlan::Item &item = items[i];
        item.folder = folder;
        item.oldName = std::move(name);
        item.byHand = !rows.at(i).handName.isEmpty();
        item.newName = item.byHand ? rows.at(i).handName : results[size_t(i)].newName;
        item.folderIdentity = rows.at(i).folderIdentity;
    });
    return items;
}

QStringView nameOf(const NameRow &row)
{
    return QStringView(row.path).mid(row.path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

// The threads of a worker that are applying the chain now.
struct NameWorker::Naming
{
    std::mutex mutex;
    std::condition_variable changed;
    int lanes = 0;
};

// One thread working through a part of a job's rows. The fields below the mutex are guarded by
// it, and so are the writes of the part's results.
struct NameWorker::Lane
{
    std::vector<std::unique_ptr<RuleEntry>> chain;
    std::shared_ptr<Naming> naming;
    int part = 0; // which of the job's parts
    int end = 0; // one past the part's last row
    // Set by the thread as it starts, read by settle().
    std::atomic<qint64> wallStart{ 0 };
    std::atomic<qint64> cpuAtStart{ -1 };
    std::atomic<qint64> clock{ -1 };

    std::mutex mutex;
    int next = 0; // the row being named
    int flushed = 0; // rows before this one are handed over
    qint64 nameStarted = 0; // when the row being named was started; 0: none
    bool abandoned = false; // stuck in a name: whatever it does now is dropped
    // Set before the thread starts: the part's ends move to where they part no companion unit.
    bool alignsToUnits = false;
};

struct NameWorker::Job
{
    // Under the mutex: queues rows finished by a lane, and wakes the window's thread.
    void flushLocked(Lane &lane)
    {
        if (lane.next > lane.flushed)
            ready.emplace_back(lane.flushed, lane.next);
        lane.flushed = lane.next;
        wakeLocked();
    }
    void wakeLocked()
    {
        if (!wakePosted && owner) {
            wakePosted = true;
            NameWorker *target = owner;
            QMetaObject::invokeMethod(
                target, [target] { target->deliver(); }, Qt::QueuedConnection);
        }
        changed.notify_all();
    }
    void countFolderRows()
    {
        const QVector<NameRow> &rows = request->rows;
        folderRows.resize(size_t(rows.size()));
        QHash<QStringView, int> seen;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString &path = rows.at(i).path;
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            const int counted = seen[QStringView(path).left(slash < 0 ? 0 : slash)]++;
            folderRows[size_t(i)] = rows.at(i).folderRow >= 0 ? rows.at(i).folderRow : counted;
        }
    }

    quint64 id = 0;
    std::shared_ptr<const NameRequest> request;
    std::atomic<bool> cancelled{ false };
    // Written before the first lane starts, read only after.
    std::vector<int> folderRows; // each row's place in its folder, as given or counted
    // The window's thread's alone: the lane working on each part now.
    std::vector<std::shared_ptr<Lane>> lanes;
    int slowNames = 0;

    std::mutex mutex;
    std::condition_variable changed;
    // Written once per row, by its lane or by the watchdog, before its range is queued.
    std::vector<NamedRow> results;
    std::vector<std::pair<int, int>> ready; // ranges not yet handed over
    std::shared_ptr<const RenamePlan> plan;
    NameWorker *owner = nullptr; // null once the job is cancelled
    int partsLeft = 0; // parts not yet named to their end
    bool ended = false; // every row named, and the plan built when asked for
    bool wakePosted = false;
    bool prefetched = true;
    DiskFolderContents contents; // the prefetch's, then the plan's
    // The rows' companion units when the chain renames companions together; made once, by the
    // first lane to start, before any lane names a row.
    std::once_flag unitsMade;
    std::unique_ptr<CompanionUnits> units;
};

NameWorker::NameWorker(QObject *parent)
    : QObject(parent)
    , naming(std::make_shared<Naming>())
{
    watchdog.setInterval(watchdogIntervalMs);
    connect(&watchdog, &QTimer::timeout, this, &NameWorker::checkBudget);
}

NameWorker::~NameWorker()
{
    cancel();
}

QString NameWorker::tooSlowNote()
{
    return tr("The rules took too long on this name: it keeps its name.");
}

QString NameWorker::leftOutNote()
{
    return tr("The rules took too long on other names: this one was not tried and keeps its name.");
}

quint64 NameWorker::start(NameRequest request)
{
    cancel();
    auto next = std::make_shared<Job>();
    next->id = ++lastRequest;
    next->owner = this;
    next->results.resize(size_t(request.rows.size()));
    next->request = std::make_shared<const NameRequest>(std::move(request));
    if (next->request->withPlan && next->request->rows.size() >= rowsWorthReadingAhead) {
        // The folders are read while the chain works the names out.
        next->prefetched = false;
        std::thread([next] {
            const QVector<NameRow> &rows = next->request->rows;
            QVector<QString> folders;
            folders.reserve(rows.size());
            for (const NameRow &row : rows) {
                QString folder = FileRenamer::splitPath(row.path).folder;
                folders.append(!folders.isEmpty() && folders.constLast() == folder
                        ? folders.constLast()
                        : std::move(folder));
            }
            next->contents.prefetch(folders);
            const std::lock_guard lock(next->mutex);
            next->prefetched = true;
            next->changed.notify_all();
        }).detach();
    }
    next->countFolderRows();
    job = next;
    emittedRows = 0;
    // Long lists are named in parts side by side; the plan waits for all of them. Companion
    // files take their leader's name: their parts end where they part no unit.
    const int rows = int(next->request->rows.size());
    const int parts
        = std::clamp(std::min(rows / rowsPerPart, QThread::idealThreadCount()), 1, partsAtMost);
    next->lanes.resize(size_t(parts));
    next->partsLeft = parts;
    for (int part = 0; part < parts; ++part)
        startLane(part, int(qint64(rows) * part / parts), int(qint64(rows) * (part + 1) / parts),
            next->request->options.companions);
    watchdog.start();
    return next->id;
}

void NameWorker::cancel()
{
    watchdog.stop();
    if (!job)
        return;
    {
        const std::lock_guard lock(job->mutex);
        job->cancelled = true;
        job->owner = nullptr;
        job->changed.notify_all();
    }
    releaseJob();
    emittedRows = 0;
}

void NameWorker::releaseJob()
{
    // The rows and names of a long list take a while to free: not on the window's thread.
    if (job && job->request->rows.size() >= rowsWorthWaitingFor)
        std::thread([ended = std::move(job)] {}).detach();
    job.reset();
}

bool NameWorker::stopNaming(int milliseconds)
{
    cancel();
    std::unique_lock lock(naming->mutex);
    return naming->changed.wait_for(
        lock, std::chrono::milliseconds(milliseconds), [this] { return naming->lanes == 0; });
}

void NameWorker::startLane(int part, int from, int end, bool alignToUnits)
{
    auto lane = std::make_shared<Lane>();
    lane->naming = naming;
    {
        const std::lock_guard lock(naming->mutex);
        ++naming->lanes;
    }
    for (const std::unique_ptr<RuleEntry> &entry : job->request->chain)
        lane->chain.push_back(entry->clone());
    lane->part = part;
    lane->end = end;
    lane->alignsToUnits = alignToUnits;
    lane->next = from;
    lane->flushed = from;
    job->lanes[size_t(part)] = lane;
    std::thread(&NameWorker::runLane, job, lane, from).detach();
}

void NameWorker::runLane(
    const std::shared_ptr<Job> &job, const std::shared_ptr<Lane> &lane, int from)
{
    const Platform::ThreadClock clock = Platform::currentThreadClock();
    lane->clock = clock.id;
    lane->cpuAtStart = Platform::threadCpuTime(clock);
    const QVector<NameRow> &rows = job->request->rows;
    const RuleChainOptions &options = job->request->options;
    // Before the watchdog times a name: the units of a long list take a moment.
    std::call_once(job->unitsMade, [&job, &rows, &options] {
        if (!options.companions)
            return;
        QVector<QString> paths(rows.size());
        for (int i = 0; i < rows.size(); ++i)
            paths[i] = rows.at(i).path;
        job->units = std::make_unique<CompanionUnits>(paths, options.sidecarExtensions);
    });
    {
        // The watchdog leaves a lane alone until its first name is started here.
        const std::lock_guard lock(lane->mutex);
        if (lane->alignsToUnits && job->units) {
            // Every part moves both its ends the same way, so the parts still cover every row
            // once; a part may be left with none.
            from = job->units->cutAtOrAfter(from);
            lane->end = std::max(from, job->units->cutAtOrAfter(lane->end));
            lane->next = lane->flushed = from;
        }
        lane->nameStarted = nowNs();
    }
    lane->wallStart = nowNs();
    if (!nameRows(*job, *lane, from))
        return;
    {
        const std::lock_guard lock(job->mutex);
        // The last part to end makes the plan.
        if (--job->partsLeft > 0)
            return;
        if (!job->request->withPlan) {
            job->ended = true;
            job->wakeLocked();
            return;
        }
    }
    // Every row is named by now, and no one writes a result again. The plan's items, or the
    // requests and what they alone tell of companions, are made while the folders may still be
    // being read.
    if (job->cancelled)
        return;
    std::optional<CompanionPlan> companions;
    QVector<RenamePlan::Item> items;
    if (job->units)
        companions.emplace(
            planRequests(rows, job->results), *job->units, options.sidecarExtensions);
    else
        items = planItems(rows, job->results);
    {
        std::unique_lock lock(job->mutex);
        job->changed.wait(lock, [&job] { return job->prefetched || job->cancelled; });
    }
    if (job->cancelled)
        return;
    auto plan = std::make_shared<const RenamePlan>(companions
            ? companions->build(options, job->contents)
            : RenamePlan::buildFromItems(std::move(items), job->contents, options));
    const std::lock_guard lock(job->mutex);
    job->plan = std::move(plan);
    job->ended = true;
    job->wakeLocked();
}

bool NameWorker::nameRows(Job &job, Lane &lane, int from)
{
    // Counted until the chain is no longer applied, however the loop ends.
    struct Counted
    {
        ~Counted()
        {
            const std::lock_guard lock(naming.mutex);
            --naming.lanes;
            naming.changed.notify_all();
        }
        Naming &naming;
    } counted{ *lane.naming };
    QList<RuleEntry *> chain;
    for (const std::unique_ptr<RuleEntry> &entry : lane.chain)
        chain.append(entry.get());
    const QVector<NameRow> &rows = job.request->rows;
    const RuleChainOptions &options = job.request->options;
    const CompanionUnits *units = job.units.get();
    // A chain with an entry that names many files much faster in one go (a script in its helper)
    // gets its rows in batches of about a millisecond: a batch stays far within the budget of one
    // name, which the watchdog then counts for the whole batch.
    const bool inBatches = Rules::chainAppliesInOneGo(chain);
    int batch = 1;
    std::vector<NamedRow> named;
    std::vector<ChainItem> items;
    std::vector<RowFields> fields;
    std::vector<int> itemRows;
    std::vector<int> followers;
    qint64 lastFlush = nowNs();
    for (int i = from; i < lane.end;) {
        if (job.cancelled)
            return false;
        const int end = std::min(lane.end, i + batch);
        const qint64 started = nowNs();
        named.assign(size_t(end - i), NamedRow());
        fields.assign(size_t(end - i), RowFields());
        items.clear();
        itemRows.clear();
        followers.clear();
        for (int k = i; k < end; ++k) {
            const NameRow &row = rows.at(k);
            NamedRow &one = named[size_t(k - i)];
            one.folderRow = job.folderRows[size_t(k)];
            if (!row.handName.isEmpty()) {
                one.newName = row.handName;
                one.source = NamedRow::Source::Fixed;
            } else if (row.fixedName
                && (row.fixedFolderRow < 0 || row.fixedFolderRow == one.folderRow)) {
                one.newName = *row.fixedName;
                one.source = NamedRow::Source::Fixed;
            } else if (units && units->leaderOf(k) >= 0) {
                // Named once its leader, which comes first, is named.
                followers.push_back(k);
            } else {
                RowFields &source = fields[size_t(k - i)];
                source.currentFields = row.fields.get();
                source.currentHashes = row.hashes.get();
                ChainItem item;
                item.name = currentName(row);
                // A unit is numbered as one file: by its place among the units.
                item.row = units ? units->chainIndexOf(k) : row.row;
                item.context = RuleContext{ row.path, &source };
                item.context.folderRow = units ? units->folderIndexOf(k) : one.folderRow;
                items.push_back(std::move(item));
                itemRows.push_back(k - i);
            }
        }
        Rules::applyChain(chain, items);
        for (size_t t = 0; t < items.size(); ++t) {
            NamedRow &one = named[size_t(itemRows[t])];
            one.newName = std::move(items[t].name);
            one.missing = std::move(items[t].notes.missing);
            one.problems = std::move(items[t].notes.problems);
            one.pending = items[t].notes.pending;
        }
        for (const int k : followers) {
            // A companion takes its leader's new base.
            const int leader = units->leaderOf(k);
            NamedRow &one = named[size_t(k - i)];
            QString leaderNew;
            if (leader >= i) {
                leaderNew = named[size_t(leader - i)].newName;
                one.pending = named[size_t(leader - i)].pending;
            } else {
                // Named earlier in the same part: no part is cut inside a unit.
                const std::lock_guard lock(lane.mutex);
                leaderNew = job.results[size_t(leader)].newName;
                one.pending = job.results[size_t(leader)].pending;
            }
            const QStringView own = nameOf(rows.at(k));
            one.newName = CompanionUnits::followerName(nameOf(rows.at(leader)), leaderNew,
                CompanionUnits::baseOf(own, options.sidecarExtensions).size(), own);
        }
        const qint64 now = nowNs();
        if (inBatches) {
            if (now - started < batchGrowNs)
                batch = std::min(batch * 2, rowsInOneGo);
            else if (now - started > batchShrinkNs)
                batch = std::max(batch / 2, 1);
        }
        const std::lock_guard lock(lane.mutex);
        if (lane.abandoned)
            return false;
        for (int k = i; k < end; ++k)
            job.results[size_t(k)] = std::move(named[size_t(k - i)]);
        lane.next = end;
        lane.nameStarted = now;
        if (lane.next - lane.flushed >= batchRows || now - lastFlush >= batchNs) {
            const std::lock_guard jobLock(job.mutex);
            job.flushLocked(lane);
            lastFlush = now;
        }
        i = end;
    }
    const std::lock_guard lock(lane.mutex);
    if (lane.abandoned || job.cancelled)
        return false;
    lane.nameStarted = 0;
    const std::lock_guard jobLock(job.mutex);
    job.flushLocked(lane);
    return true;
}

void NameWorker::checkBudget()
{
    if (!job) {
        watchdog.stop();
        return;
    }
    const std::shared_ptr<Job> current = job;
    const QVector<NameRow> &rows = current->request->rows;
    for (size_t part = 0; part < current->lanes.size(); ++part) {
        const std::shared_ptr<Lane> lane = current->lanes[part];
        int from = 0;
        {
            const std::lock_guard lock(lane->mutex);
            if (lane->abandoned || lane->nameStarted == 0 || lane->next >= lane->end
                || nowNs() - lane->nameStarted < qint64(nameBudgetMs) * 1'000'000)
                continue;
            lane->abandoned = true;
            const int stuck = lane->next;
            NamedRow &slow = current->results[size_t(stuck)];
            slow.newName = currentName(rows.at(stuck));
            slow.source = NamedRow::Source::TooSlow;
            slow.folderRow = current->folderRows[size_t(stuck)];
            from = stuck + 1;
            if (++current->slowNames >= slowNamesPerRequest) {
                for (; from < lane->end; ++from) {
                    const NameRow &row = rows.at(from);
                    NamedRow &named = current->results[size_t(from)];
                    named.newName = row.fixedName ? *row.fixedName : currentName(row);
                    named.source
                        = row.fixedName ? NamedRow::Source::Fixed : NamedRow::Source::LeftOut;
                    named.folderRow = current->folderRows[size_t(from)];
                }
            }
            const std::lock_guard jobLock(current->mutex);
            current->flushLocked(*lane);
            current->ready.emplace_back(stuck, from);
            current->wakeLocked();
        }
        // The rest of the part, if any, on a fresh thread that also ends the part.
        startLane(int(part), from, lane->end);
    }
}

bool NameWorker::settle()
{
    if (!job)
        return true;
    const std::shared_ptr<Job> current = job;
    const qint64 wallStart = nowNs();
    // A long list is never done in a moment: it is not waited for at all.
    if (current->request->rows.size() < rowsWorthWaitingFor) {
        std::unique_lock lock(current->mutex);
        for (;;) {
            if (current->ended)
                break;
            qint64 worked = 0;
            for (const std::shared_ptr<Lane> &lane : current->lanes) {
                const qint64 started = lane->wallStart;
                if (started == 0)
                    continue;
                const qint64 before = lane->cpuAtStart;
                const qint64 cpu = before < 0
                    ? -1
                    : Platform::threadCpuTime(Platform::ThreadClock{ lane->clock });
                worked = std::max(worked, cpu < 0 ? nowNs() - started : cpu - before);
            }
            if (worked >= settleWorkNs || nowNs() - wallStart >= settleWallNs)
                break;
            current->changed.wait_for(lock, std::chrono::milliseconds(2));
        }
    }
    deliver();
    return job != current;
}

void NameWorker::deliver()
{
    QElapsedTimer slice;
    slice.start();
    std::shared_ptr<Job> current = job;
    while (current && job == current) {
        std::pair<int, int> range;
        bool planNow = false;
        bool endNow = false;
        {
            const std::lock_guard lock(current->mutex);
            if (!current->ready.empty()) {
                range = current->ready.front();
                range.second = std::min(range.second, range.first + batchRows);
                if (range.second == current->ready.front().second)
                    current->ready.erase(current->ready.begin());
                else
                    current->ready.front().first = range.second;
            } else if (current->ended) {
                planNow = current->request->withPlan;
                endNow = true;
            } else {
                current->wakePosted = false;
                return;
            }
        }
        if (endNow) {
            releaseJob();
            watchdog.stop();
            const quint64 id = current->id;
            const std::shared_ptr<const RenamePlan> plan = planNow ? current->plan : nullptr;
            if (current->request->rows.size() >= rowsWorthWaitingFor)
                std::thread([ended = std::move(current)] {}).detach();
            if (planNow)
                Q_EMIT planned(id, plan);
            Q_EMIT finished(id);
            return;
        }
        const QVector<NamedRow> names(
            current->results.begin() + range.first, current->results.begin() + range.second);
        emittedRows += int(names.size());
        Q_EMIT rowsNamed(current->id, range.first, names);
        if (slice.elapsed() >= deliverSliceMs) {
            // The rest after the window has painted and taken its input.
            QMetaObject::invokeMethod(this, &NameWorker::deliver, Qt::QueuedConnection);
            return;
        }
    }
}
