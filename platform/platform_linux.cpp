#include "platform/platform.h"

namespace Platform {

QString roamingAppDataPath() { return QString(); }
QString osVersionText() { return QString(); }
QString systemArchitecture() { return QString(); }
QString systemType() { return QStringLiteral("linux"); }

} // namespace Platform
