#include "metadata/metadatacache.h"

#include "metadata/contenthashcache.h"
#include "metadata/metadatareader.h"
#include "metadata/readbudget.h"

#include <QDebug>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Files per worker task: enough to make the hand-over cheap, few enough that the first rows of a
// preview fill in soon.
constexpr int filesPerTask = 32;
// How long arrived fields are collected before the preview hears of them.
constexpr int changedIntervalMs = 40;
constexpr qint64 defaultMemoryBudget = qint64(256) << 20;
constexpr qint64 largeReadBytes = qint64(16) << 20;

// After a large read: the allocator keeps what a thread freed for that thread's next use, and
// over all threads that would add up to many times the budget.
void releaseFreedMemory(qint64 bytes)
{
#ifdef __GLIBC__
    if (bytes >= largeReadBytes)
        ::malloc_trim(0);
#else
    Q_UNUSED(bytes);
#endif
}

qint64 steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// One batch of files for a worker, and how far it has got: the watchdog reads that.
struct MetadataCache::Task
{
    QList<Job> jobs;
    std::atomic<int> current{ 0 };
    std::atomic<qint64> startedAt{ -1 }; // steadyMs() when the current file began, -1 between
    std::atomic<bool> abandoned{ false };
    std::atomic<qint64> held{ 0 }; // the current file's share of the budget
};

// What workers share with the cache and may still hold after it has gone.
struct MetadataCache::Shared
{
    std::mutex mutex; // held while a worker posts to the cache
    bool gone = false;
    ReadBudget budget{ defaultMemoryBudget };
};

MetadataCache::MetadataCache(QObject *parent)
    : QObject(parent)
    , pool(new QThreadPool)
    , shared(std::make_shared<Shared>())
    , readFile(&MetadataReader::readFile)
    , costOf(&MetadataReader::readCost)
{
    pool->setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
    changedTimer.setSingleShot(true);
    changedTimer.setInterval(changedIntervalMs);
    connect(&changedTimer, &QTimer::timeout, this, &MetadataCache::emitChanged);
    watchdog.setInterval(std::min(readLimitMs / 2, 1000));
    connect(&watchdog, &QTimer::timeout, this, &MetadataCache::giveUpStuckReads);
    clock.start();
    hashCache = new ContentHashCache(this);
    connect(hashCache, &ContentHashCache::hashesChanged, this, &MetadataCache::noteChanged);
    connect(hashCache, &ContentHashCache::settled, this, &MetadataCache::emitSettledWhenIdle);
}

MetadataCache::~MetadataCache()
{
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->gone = true;
    }
    for (const std::shared_ptr<Task> &task : std::as_const(running))
        task->abandoned = true;
    shared->budget.wake();
    pool->clear();
    if (givenUp == 0) {
        pool->waitForDone();
        delete pool;
    }
    // Otherwise a thread is caught in a reader for good; the pool's destructor would wait for it.
}

void MetadataCache::setReadLimit(int milliseconds)
{
    readLimitMs = std::max(milliseconds, 1);
    watchdog.setInterval(std::clamp(readLimitMs / 2, 1, 1000));
}

void MetadataCache::setMemoryBudget(qint64 bytes)
{
    shared->budget.setLimit(bytes);
}

const FileMetadata *MetadataCache::fields(const QString &path)
{
    auto found = entries.find(path);
    if (found == entries.end()) {
        found = entries.insert(path, Entry());
        queue(path, *found);
        return nullptr;
    }
    if (!found->hasFields)
        return nullptr;
    if (!found->busy && clock.elapsed() - found->confirmedAt >= recheckMs)
        queue(path, *found);
    return &found->fields;
}

const FileHashes *MetadataCache::hashes(const QString &path, int kinds)
{
    const FileMetadata *known = fields(path);
    return known ? hashCache->hashes(path, kinds, known->size, known->modified)
                 : hashCache->hashes(path, kinds);
}

bool MetadataCache::isIdle() const
{
    return outstanding == 0 && hashCache->isIdle();
}

int MetadataCache::filesHashed() const
{
    return hashCache->filesHashed();
}

void MetadataCache::noteChanged(const QStringList &paths)
{
    changed.append(paths);
    if (!changedTimer.isActive())
        changedTimer.start();
}

void MetadataCache::emitSettledWhenIdle()
{
    if (!isIdle()) {
        if (!changed.isEmpty() && !changedTimer.isActive())
            changedTimer.start();
        return;
    }
    changedTimer.stop();
    emitChanged();
    Q_EMIT settled();
}

void MetadataCache::recheck(const QStringList &paths, int hashKinds)
{
    hashCache->request(paths, hashKinds);
    for (const QString &path : paths) {
        auto found = entries.find(path);
        if (found == entries.end())
            found = entries.insert(path, Entry());
        if (!found->busy)
            queue(path, *found);
    }
}

bool MetadataCache::isSettled(const QStringList &paths, int hashKinds) const
{
    return hashCache->isSettled(paths, hashKinds)
        && std::all_of(paths.cbegin(), paths.cend(), [this](const QString &path) {
               const auto found = entries.constFind(path);
               return found != entries.cend() && found->hasFields && !found->busy;
           });
}

void MetadataCache::clear()
{
    entries.clear();
    hashCache->clear();
    changed.clear();
    outstanding -= int(queued.size());
    queued.clear();
}

void MetadataCache::queue(const QString &path, Entry &entry)
{
    entry.busy = true;
    queued.append(Job{ path, entry.hasFields, entry.fields.size, entry.fields.modified });
    ++outstanding;
    if (!startPending) {
        // The lookups of one preview come in a burst; they go out together after it.
        startPending = true;
        QMetaObject::invokeMethod(this, &MetadataCache::startQueued, Qt::QueuedConnection);
    }
}

void MetadataCache::startQueued()
{
    startPending = false;
    for (qsizetype first = 0; first < queued.size(); first += filesPerTask) {
        auto task = std::make_shared<Task>();
        task->jobs = queued.mid(first, filesPerTask);
        running.append(task);
        runTask(task);
    }
    queued.clear();
    if (!running.isEmpty() && !watchdog.isActive())
        watchdog.start();
}

void MetadataCache::runTask(const std::shared_ptr<Task> &task)
{
    pool->start([this, task, shared = shared, read = readFile, costOf = costOf] {
        QList<Result> results;
        results.reserve(task->jobs.size());
        const auto abandoned = [&task] { return task->abandoned.load(); };
        for (int i = 0; i < task->jobs.size(); ++i) {
            if (task->abandoned)
                return;
            const Job &job = task->jobs.at(i);
            task->current = i;
            Result result{ job.path, false, FileMetadata() };
            if (job.check) {
                qint64 size = -1;
                QDateTime modified;
                result.unchanged = MetadataReader::fileStamp(job.path, size, modified)
                    && size == job.size && modified == job.modified;
            }
            if (!result.unchanged) {
                // The wait for a share is not reading time: the watchdog starts counting after.
                const qint64 cost = costOf(job.path);
                if (cost > 0 && !shared->budget.take(cost, abandoned))
                    return;
                task->held = cost;
                task->startedAt = steadyMs();
                result.fields = read(job.path);
                task->startedAt = -1;
                if (const qint64 held = task->held.exchange(0); held > 0) {
                    shared->budget.give(held);
                    releaseFreedMemory(held);
                }
            }
            results.append(std::move(result));
        }
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->gone || task->abandoned)
            return;
        QMetaObject::invokeMethod(
            this, [this, task, results] { takeResults(task, results); }, Qt::QueuedConnection);
    });
}

void MetadataCache::takeResults(const std::shared_ptr<Task> &task, const QList<Result> &results)
{
    if (task->abandoned)
        return; // given up while its results were on the way; its files went out again
    running.removeOne(task);
    applyResults(results);
}

void MetadataCache::applyResults(const QList<Result> &results)
{
    const qint64 now = clock.elapsed();
    for (const Result &result : results) {
        --outstanding;
        const auto found = entries.find(result.path);
        if (found == entries.end())
            continue; // forgotten meanwhile
        found->busy = false;
        found->confirmedAt = now;
        if (result.unchanged)
            continue;
        found->fields = result.fields;
        found->hasFields = true;
        ++readCount;
        hashCache->refresh(result.path, result.fields.size, result.fields.modified);
        changed.append(result.path);
    }
    if (outstanding > 0) {
        if (!changed.isEmpty() && !changedTimer.isActive())
            changedTimer.start();
        return;
    }
    watchdog.stop();
    emitSettledWhenIdle();
}

void MetadataCache::giveUpStuckReads()
{
    const qint64 now = steadyMs();
    QList<Result> givenUpResults;
    for (auto it = running.begin(); it != running.end();) {
        Task &task = **it;
        const qint64 started = task.startedAt;
        if (started < 0 || now - started < readLimitMs) {
            ++it;
            continue;
        }
        task.abandoned = true;
        // Its memory cannot be had back, but the other reads must not wait for it for ever.
        if (const qint64 held = task.held.exchange(0); held > 0)
            shared->budget.give(held);
        const int stuck = task.current;
        for (int i = 0; i < task.jobs.size(); ++i) {
            if (i != stuck)
                queued.append(task.jobs.at(i)); // still outstanding, read again elsewhere
        }
        Result result{ task.jobs.at(stuck).path, false, FileMetadata() };
        result.fields.problem = QStringLiteral("reading took longer than %1 ms").arg(readLimitMs);
        qDebug() << "metadata of" << result.path << "not read:" << result.fields.problem;
        givenUpResults.append(result);
        // The stuck thread is lost to the pool; another one takes its place.
        pool->setMaxThreadCount(pool->maxThreadCount() + 1);
        ++givenUp;
        it = running.erase(it);
    }
    if (givenUpResults.isEmpty())
        return;
    if (!queued.isEmpty() && !startPending) {
        startPending = true;
        QMetaObject::invokeMethod(this, &MetadataCache::startQueued, Qt::QueuedConnection);
    }
    applyResults(givenUpResults);
}

void MetadataCache::emitChanged()
{
    if (changed.isEmpty())
        return;
    QStringList paths;
    paths.swap(changed);
    Q_EMIT fieldsChanged(paths);
}
