/*
 * Syncs folders on a pool of threads that grows with the load up to a limit. add() queues a folder
 * and wakes a worker, syncWaiting() is the loop each worker runs, and finish() sleeps until the
 * queue is empty and no sync is in progress. One mutex guards the queue, the count and the
 * failures; it is released around the disk call, so adding goes on meanwhile.
 */
#include "engine/foldersyncer.h"

#include "platform/platform.h"

#include <algorithm>
#include <utility>

FolderSyncer::FolderSyncer(int threads)
    : threadsAtMost(std::max(1, threads))
{ }

FolderSyncer::~FolderSyncer()
{
    finish();
    {
        const std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
    }
    work.notify_all();
    for (std::thread &thread : threads)
        thread.join();
}

void FolderSyncer::add(const QString &folder)
{
    {
        const std::lock_guard<std::mutex> guard(mutex);
        waiting.push_back(folder);
        // A thread more while every one is busy: a few folders need no more than one.
        if (int(threads.size()) < threadsAtMost
            && size_t(syncing) + waiting.size() > threads.size())
            threads.emplace_back([this] { syncWaiting(); });
    }
    work.notify_one();
}

QStringList FolderSyncer::finish()
{
    std::unique_lock<std::mutex> lock(mutex);
    idle.wait(lock, [this] { return waiting.empty() && syncing == 0; });
    return std::exchange(failed, QStringList());
}

void FolderSyncer::syncWaiting()
{
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        work.wait(lock, [this] { return stopping || !waiting.empty(); });
        if (waiting.empty())
            return;
        const QString folder = std::move(waiting.front());
        waiting.pop_front();
        // Counted before the lock is released: otherwise finish() could see an empty queue and
        // return while this folder is still being synced.
        ++syncing;
        lock.unlock();
        const bool synced = Platform::syncFolder(folder);
        lock.lock();
        --syncing;
        if (!synced)
            failed.append(folder);
        if (waiting.empty() && syncing == 0)
            idle.notify_all();
    }
}
