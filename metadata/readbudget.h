#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <functional>
#include <list>
#include <mutex>

// The memory that the reads of files' fields may hold at once, shared by the threads that read
// them: a tag reader holds a whole tag, and a few hundred large tags read at once would take
// gigabytes. A read takes its share before it starts and gives it back after. A share that does
// not fit waits, and every share asked for after it waits behind it, so a large read gets its
// turn; a share larger than the whole budget is taken when nothing else is held. Safe to use from
// any thread.
class ReadBudget
{
public:
    explicit ReadBudget(qint64 bytes);
    ReadBudget(const ReadBudget &) = delete;
    ReadBudget &operator=(const ReadBudget &) = delete;

    // Changes the budget; shares already taken are kept.
    void setLimit(qint64 bytes);
    // Waits until bytes fit and takes them: true. False, with nothing taken, once cancelled
    // answers true; it is asked whenever the held shares change and after wake().
    bool take(qint64 bytes, const std::function<bool()> &cancelled);
    // Gives back a share that take took.
    void give(qint64 bytes);
    // Lets every waiting take ask its cancelled again.
    void wake();

    qint64 held() const;
    int waiting() const;

private:
    bool fits(qint64 bytes) const;

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::list<quint64> queue; // the waiting takes, in their order
    quint64 nextTicket = 0;
    qint64 limit = 0;
    qint64 inUse = 0;
};
