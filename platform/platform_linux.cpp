/*
 * Answers system questions from Qt and reads processor time from POSIX thread clocks. The thread
 * to be measured calls currentThreadClock itself; another thread of the process can then pass the
 * result to threadCpuTime.
 */
#include "platform/platform.h"

#include <QStandardPaths>
#include <QSysInfo>

#include <pthread.h>
#include <time.h>

namespace Platform {

QString roamingAppDataPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString osVersionText()
{
    return QSysInfo::prettyProductName() + QStringLiteral(" - ") + QSysInfo::kernelType()
        + QLatin1Char(' ') + QSysInfo::kernelVersion();
}

QString systemArchitecture()
{
    const QString arch = QSysInfo::currentCpuArchitecture();
    if (arch == QLatin1String("x86_64"))
        return QStringLiteral("x64");
    if (arch == QLatin1String("i386"))
        return QStringLiteral("x86");
    // Other names pass unchanged, such as "arm64".
    return arch;
}

ThreadClock currentThreadClock()
{
    clockid_t id;
    // On failure the default id of -1 is returned, which threadCpuTime turns into -1.
    if (pthread_getcpuclockid(pthread_self(), &id) != 0)
        return {};
    return { qint64(id) };
}

qint64 threadCpuTime(ThreadClock clock)
{
    timespec now{};
    if (clock.id == -1 || clock_gettime(clockid_t(clock.id), &now) != 0)
        return -1;
    // 2 s and 5 ns give 2000000005.
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QString systemType()
{
    return QStringLiteral("linux");
}

} // namespace Platform
