#include "platform/platform.h"

namespace Platform {

QString roamingAppDataPath() { return QString(); }
QString osVersionText() { return QString(); }
QString systemArchitecture() { return QString(); }
QString systemType() { return QStringLiteral("linux"); }
bool renameNoReplace(const QString &, const QString &, QString *) { return false; }
int maxFileNameLength(const QString &) { return 255; }
bool autoStartEnabled(const QString &, const QString &) { return false; }
bool setAutoStart(bool, const QString &, const QString &) { return false; }

} // namespace Platform
