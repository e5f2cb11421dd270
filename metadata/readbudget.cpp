#include "metadata/readbudget.h"

#include <algorithm>

ReadBudget::ReadBudget(qint64 bytes)
    : limit(bytes)
{ }

void ReadBudget::setLimit(qint64 bytes)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        limit = bytes;
    }
    changed.notify_all();
}

bool ReadBudget::fits(qint64 bytes) const
{
    return inUse == 0 || inUse + bytes <= limit;
}

bool ReadBudget::take(qint64 bytes, const std::function<bool()> &cancelled)
{
    std::unique_lock<std::mutex> lock(mutex);
    const quint64 ticket = nextTicket++;
    const auto mine = queue.insert(queue.end(), ticket);
    changed.wait(lock, [&] { return cancelled() || (queue.front() == ticket && fits(bytes)); });
    const bool taken = queue.front() == ticket && fits(bytes) && !cancelled();
    queue.erase(mine);
    if (taken)
        inUse += bytes;
    lock.unlock();
    // The next in the queue may fit as well, or may be first now.
    changed.notify_all();
    return taken;
}

void ReadBudget::give(qint64 bytes)
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        inUse = std::max<qint64>(inUse - bytes, 0);
    }
    changed.notify_all();
}

void ReadBudget::wake()
{
    // Taken and let go, so that a waiter between its check and its wait sees the call.
    {
        const std::lock_guard<std::mutex> lock(mutex);
    }
    changed.notify_all();
}

qint64 ReadBudget::held() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return inUse;
}

int ReadBudget::waiting() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return int(queue.size());
}
