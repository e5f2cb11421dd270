#pragma once

#include <QString>
#include <QStringList>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

// Writes folders' entries to the disk (Platform::syncFolder) on threads of its own while the
// caller goes on, so a run can hand over each folder it is done with and keep renaming. Several
// folders are synced side by side: each mostly waits for the disk, and the system joins their
// flushes. A folder added is synced after it was added, as often as it is added.
class FolderSyncer
{
public:
    explicit FolderSyncer(int threads = 4);
    // Waits for the folders added.
    ~FolderSyncer();
    FolderSyncer(const FolderSyncer &) = delete;
    FolderSyncer &operator=(const FolderSyncer &) = delete;

    void add(const QString &folder);
    // Waits until every folder added so far has been synced; returns those that could not be, and
    // forgets them.
    QStringList finish();

private:
    void syncWaiting();

    const int threadsAtMost;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable work; // a folder is waiting, or the threads are to stop
    std::condition_variable idle; // nothing is waiting or being synced
    std::deque<QString> waiting;
    int syncing = 0;
    bool stopping = false;
    QStringList failed;
};
