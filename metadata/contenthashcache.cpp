/*
 * Computes file hashes on a small thread pool and keeps them by path for the owner's thread.
 * hashes() answers from the entries at once and queues a job for what is missing or out of date;
 * the job posts its result back, and take() stores it and emits the signals. Workers do not touch
 * the entries: they share with the cache only the Shared block, whose generation number makes
 * results from before a clear() void.
 */
#include "metadata/contenthashcache.h"

#include <QDebug>
#include <QThreadPool>

#include <mutex>

// What workers share with the cache and may still hold after it has gone.
struct ContentHashCache::Shared
{
    std::mutex mutex; // held while a worker posts to the cache
    bool gone = false;
    // Set to stop the running jobs; a job of an older generation (before a clear) is dropped.
    std::atomic<bool> cancel{ false };
    std::atomic<quint64> generation{ 0 };
};

ContentHashCache::ContentHashCache(QObject *parent)
    : QObject(parent)
    , pool(new QThreadPool(this))
    , shared(std::make_shared<Shared>())
{
    pool->setMaxThreadCount(2);
}

ContentHashCache::~ContentHashCache()
{
    {
        // Under the lock a worker has either posted already or will see gone and not call into
        // this object.
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->gone = true;
    }
    shared->cancel = true;
    pool->clear();
    pool->waitForDone();
}

const FileHashes *ContentHashCache::hashes(
    const QString &path, int kinds, qint64 size, const QDateTime &modified)
{
    kinds &= ContentHashes::allKinds;
    auto found = entries.find(path);
    if (found == entries.end())
        found = entries.insert(path, Entry());
    Entry &entry = *found;
    // A recorded problem counts as an answer too, so a file that failed is not tried again on
    // every call, only once its size or time differs.
    const bool known = (entry.hashes.kinds & kinds) == kinds || !entry.hashes.problem.isEmpty();
    const bool stale
        = known && size >= 0 && (entry.hashes.size != size || entry.hashes.modified != modified);
    if ((!known || stale) && !entry.busy) {
        entry.wanted |= kinds;
        queue(path, entry);
    } else if (!known) {
        entry.wanted |= kinds; // the running job may lack them: asked again when it is back
    }
    // Out-of-date hashes are still returned while the new ones are computed; nullptr means that
    // there is no answer yet.
    return known ? &entry.hashes : nullptr;
}

void ContentHashCache::refresh(const QString &path, qint64 size, const QDateTime &modified)
{
    const auto found = entries.find(path);
    // Only files whose hashes were asked for before are renewed, and a running job is left to
    // finish.
    if (found == entries.end() || found->busy || found->wanted == 0)
        return;
    if (found->hashes.size != size || found->hashes.modified != modified)
        queue(path, *found);
}

void ContentHashCache::request(const QStringList &paths, int kinds)
{
    if ((kinds & ContentHashes::allKinds) == 0)
        return;
    for (const QString &path : paths)
        hashes(path, kinds);
}

bool ContentHashCache::isSettled(const QStringList &paths, int kinds) const
{
    kinds &= ContentHashes::allKinds;
    if (kinds == 0)
        return true;
    for (const QString &path : paths) {
        const auto found = entries.constFind(path);
        if (found == entries.cend() || found->busy
            || ((found->hashes.kinds & kinds) != kinds && found->hashes.problem.isEmpty()))
            return false;
    }
    return true;
}

void ContentHashCache::clear()
{
    entries.clear();
    // A running job is not stopped here; its result no longer matches and is dropped.
    ++shared->generation;
    pool->clear();
    outstanding = 0;
}

void ContentHashCache::queue(const QString &path, Entry &entry)
{
    entry.busy = true;
    ++outstanding;
    // Copied now, because the worker must not read the entry: wanted may grow while the job runs.
    const int kinds = entry.wanted;
    const quint64 generation = shared->generation;
    pool->start([this, path, kinds, generation, shared = shared] {
        if (shared->cancel || shared->generation != generation)
            return;
        const FileHashes hashes = ContentHashes::compute(path, kinds, &shared->cancel);
        // Held through the post below, so the cache cannot be marked gone between the check and
        // the call.
        const std::lock_guard<std::mutex> lock(shared->mutex);
        if (shared->gone)
            return;
        QMetaObject::invokeMethod(
            this, [this, path, hashes, generation] { take(path, hashes, generation); },
            Qt::QueuedConnection);
    });
}

void ContentHashCache::take(const QString &path, const FileHashes &hashes, quint64 generation)
{
    // clear() has already set outstanding to 0, so counting this job down would make it negative.
    if (generation != shared->generation)
        return; // cleared meanwhile
    --outstanding;
    const auto found = entries.find(path);
    if (found != entries.end()) {
        found->busy = false;
        found->hashes = hashes;
        ++hashedCount;
        if (!hashes.problem.isEmpty())
            qDebug() << "content of" << path << "not hashed:" << hashes.problem;
        // Kinds asked for while it ran.
        if (hashes.problem.isEmpty() && (hashes.kinds & found->wanted) != found->wanted)
            queue(path, *found);
        // Emitted after any follow-up job was queued: that job is already in outstanding, so
        // settled() waits for it as well.
        Q_EMIT hashesChanged({ path });
    }
    if (outstanding == 0)
        Q_EMIT settled();
}
