#include "rules/scriptwatchdog.h"

#include <QJSEngine>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

// How often the watchdog looks while calls are watched: an overrun ends this much late at most.
constexpr auto tick = std::chrono::milliseconds(5);

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

ScriptWatchdog::Watch::Watch(QJSEngine *watched)
    : engine(watched)
{
    instance().add(this);
}

ScriptWatchdog::Watch::~Watch()
{
    instance().remove(this);
}

void ScriptWatchdog::Watch::begin(int budgetMs)
{
    deadlineNs.store(nowNs() + qint64(budgetMs) * 1000000, std::memory_order_release);
}

bool ScriptWatchdog::Watch::end()
{
    const std::lock_guard<std::mutex> locker(mutex);
    deadlineNs.store(0, std::memory_order_release);
    if (!interrupted)
        return false;
    interrupted = false;
    engine->setInterrupted(false);
    return true;
}

ScriptWatchdog &ScriptWatchdog::instance()
{
    // Never destroyed: engines of threads that end after the static objects are gone still
    // unregister, and the thread ends with the process.
    static ScriptWatchdog *watchdog = new ScriptWatchdog;
    return *watchdog;
}

void ScriptWatchdog::add(Watch *watch)
{
    {
        const std::lock_guard<std::mutex> locker(mutex);
        watches.push_back(watch);
        if (!started) {
            std::thread([this] { watchLoop(); }).detach();
            started = true;
        }
    }
    wake.notify_all();
}

void ScriptWatchdog::remove(Watch *watch)
{
    const std::lock_guard<std::mutex> locker(mutex);
    watches.erase(std::remove(watches.begin(), watches.end(), watch), watches.end());
}

void ScriptWatchdog::watchLoop()
{
    std::unique_lock<std::mutex> locker(mutex);
    for (;;) {
        if (watches.empty()) {
            wake.wait(locker);
            continue;
        }
        const qint64 now = nowNs();
        for (Watch *watch : watches) {
            const qint64 deadline = watch->deadlineNs.load(std::memory_order_acquire);
            if (deadline == 0 || now < deadline)
                continue;
            const std::lock_guard<std::mutex> callLocker(watch->mutex);
            // The call may have ended meanwhile; only the one still running is interrupted.
            if (watch->deadlineNs.load(std::memory_order_acquire) != deadline || watch->interrupted)
                continue;
            watch->interrupted = true;
            watch->engine->setInterrupted(true);
        }
        wake.wait_for(locker, tick);
    }
}
