/*
 * Runs each sort request on a thread of its own and hands on only the latest one's order. running
 * holds the threads until they end, while job points to the one request whose result still counts.
 * An ended thread reaches deliver() through its finished signal, or earlier through settle(), and
 * deliver() drops what is no longer current.
 */
#include "engine/sortworker.h"

#include <QThread>

#include <algorithm>
#include <atomic>

// While the thread works, only cancelled is touched from both sides, so it alone is atomic; order
// is read after the thread has ended.
struct SortWorker::Job
{
    quint64 id = 0;
    QStringList paths;
    std::vector<FileSort::Facts> facts;
    FileSort::Key key = FileSort::Key::Name;
    bool descending = false;
    std::atomic<bool> cancelled{ false };
    std::vector<int> order;
};

SortWorker::SortWorker(QObject *parent)
    : QObject(parent)
{ }

SortWorker::~SortWorker()
{
    cancel();
    for (const auto &[thread, ended] : running) {
        ended->cancelled = true;
        thread->wait();
        delete thread;
    }
}

quint64 SortWorker::start(const QStringList &paths, std::vector<FileSort::Facts> facts,
    FileSort::Key key, bool descending)
{
    cancel();
    auto next = std::make_shared<Job>();
    next->id = ++lastRequest;
    next->paths = paths;
    next->facts = std::move(facts);
    next->key = key;
    next->descending = descending;
    QThread *thread = QThread::create([next] {
        Job &work = *next;
        if (FileSort::readsFiles(work.key) && work.facts.size() != size_t(work.paths.size()))
            work.facts = FileSort::readFacts(work.paths, &work.cancelled);
        if (!work.cancelled)
            work.order = FileSort::order(work.paths, work.facts, work.key, work.descending);
    });
    // Runs from this object's event loop, so it cannot change running in the middle of start() or
    // settle().
    connect(thread, &QThread::finished, this, [this, thread] {
        const auto it = std::find_if(running.begin(), running.end(),
            [thread](const auto &entry) { return entry.first == thread; });
        if (it == running.end())
            return;
        const std::shared_ptr<Job> ended = it->second;
        running.erase(it);
        thread->deleteLater();
        deliver(ended);
    });
    running.emplace_back(thread, next);
    job = next;
    thread->start();
    return next->id;
}

bool SortWorker::settle(int milliseconds)
{
    if (!job)
        return true;
    const auto it = std::find_if(
        running.begin(), running.end(), [this](const auto &entry) { return entry.second == job; });
    if (it == running.end() || !it->first->wait(milliseconds))
        return !job;
    // The finished handler still comes later; it then finds job reset and does not emit a second
    // time.
    deliver(job);
    return true;
}

void SortWorker::cancel()
{
    if (job)
        job->cancelled = true;
    job.reset();
}

// Taken by value: settle() passes job itself, which the reset below would empty before the emit.
void SortWorker::deliver(std::shared_ptr<Job> ended)
{
    if (ended != job || ended->cancelled)
        return;
    // Reset before the emit, so a slot sees isBusy() false and can start a new request without
    // losing it.
    job.reset();
    Q_EMIT sorted(ended->id, ended->order);
}
