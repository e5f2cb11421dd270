#include "platform/platform.h"

#include <QStandardPaths>
#include <QSysInfo>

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
    return arch;
}

QString systemType()
{
    return QStringLiteral("linux");
}

} // namespace Platform
