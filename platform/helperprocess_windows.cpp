/*
 * Measures this process's memory and processor time through Windows calls, while the helper
 * functions do nothing or report failure. A caller of start therefore takes its failure path at
 * once.
 */
#include "platform/platform.h"

#include <chrono>

#include <windows.h>

#include <psapi.h>

// Scripts run inside the program on Windows (its engine is not started as a helper there), so a
// helper is never started.
namespace Platform {

qint64 steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

HelperProcess::~HelperProcess() = default;

bool HelperProcess::start(const QString &, const QStringList &, QString *errorText)
{
    // Clears any older text, so a false result here comes without a reason; errorText must not be
    // null.
    errorText->clear();
    return false;
}

bool HelperProcess::isStarted() const
{
    return false;
}

bool HelperProcess::write(const QByteArray &, qint64)
{
    return false;
}

bool HelperProcess::read(char *, qint64, qint64)
{
    return false;
}

void HelperProcess::stop()
{ }

bool limitThisProcess(qint64, int, qint64)
{
    // Tells the caller that no limit is in force.
    return false;
}

void exitOnFaultNearLimit(qint64, int)
{ }

qint64 peakMemoryOfThisProcess()
{
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return 0;
    // Counts physical memory held at the peak, not memory merely reserved or committed.
    return qint64(counters.PeakWorkingSetSize);
}

qint64 processorTimeOfThisProcess()
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    const auto ns = [](const FILETIME &time) {
        // FILETIME splits a count of 100 ns units into two halves: high 1 and low 0 give
        // 4294967296 units, about 429 seconds.
        return ((qint64(time.dwHighDateTime) << 32) | time.dwLowDateTime) * 100;
    };
    return ns(kernel) + ns(user);
}

} // namespace Platform
