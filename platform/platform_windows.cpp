#include "platform/platform.h"

#include <QDir>

#include <windows.h>

#include <shlobj.h>

namespace Platform {

// Reading another thread's times needs a handle the thread would have to give out and close;
// callers fall back to the wall clock.
ThreadClock currentThreadClock()
{
    return {};
}

qint64 threadCpuTime(ThreadClock)
{
    return -1;
}

QString roamingAppDataPath()
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    return QDir::fromNativeSeparators(QString::fromWCharArray(path));
}

// GetVersionExW is deprecated, but it gives the numbers the log line has always shown.
#if defined(_MSC_VER)
#pragma warning(push)
#pragma warning(disable : 4996)
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
QString osVersionText()
{
    OSVERSIONINFOW basic = {};
    basic.dwOSVersionInfoSize = sizeof(basic);
    OSVERSIONINFOEXW extended = {};
    extended.dwOSVersionInfoSize = sizeof(extended);
    GetVersionExW(&basic);
    GetVersionExW(reinterpret_cast<OSVERSIONINFOW *>(&extended));
    const QString edition = extended.wProductType == VER_NT_WORKSTATION
        ? QStringLiteral("Workstation")
        : QStringLiteral("Server");
    return QStringLiteral("%1.%2 - ")
               .arg(QString::number(basic.dwMajorVersion), QString::number(basic.dwMinorVersion))
        + edition;
}
#if defined(_MSC_VER)
#pragma warning(pop)
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

QString systemArchitecture()
{
    SYSTEM_INFO info = {};
    GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64:
        return QStringLiteral("x64");
    case PROCESSOR_ARCHITECTURE_ARM64:
        return QStringLiteral("arm64");
    case PROCESSOR_ARCHITECTURE_INTEL:
        return QStringLiteral("x86");
    default:
        return QStringLiteral("unknown");
    }
}

QString systemType()
{
    return QStringLiteral("windows");
}

} // namespace Platform
