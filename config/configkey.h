#pragma once

#include <QMap>
#include <QString>

// Ids of the registered settings keys. Each id has one dotted name (a path of elements below the
// root of "config/global.xml"); ids 8 to 16 are unused and have no name.
enum ConfigKey : int {
    MiscIsFirstStart = 0,
    MiscLanguage = 1,
    WindowOpacity = 2,
    WindowStayOnTop = 3,
    WindowLayoutData = 4,
    WindowGeometryData = 5,
    WindowLayoutRestore = 6,
    WindowGeometryRestore = 7,
    LogSave = 17,
    LogIncludeDebugInfo = 18,
    MiscMinimizeToTrayIcon = 19,
    MiscDisableSplashScreen = 20,
    MiscMinimizeOnStart = 21,
    VersionCheckAuto = 22,
    VersionCheckLast = 23,
    VersionCheckSkip = 24,
};

namespace ConfigKeys {

// Every registered id with its dotted name.
QMap<int, QString> registeredNames();

// The dotted name registered for a key; empty for an id without a name.
QString name(int key);

// Keys without an id, reached through ConfigStore::getValue and setValue.
inline QString supportUsHint()
{
    return QStringLiteral("SupportUsHint");
}
inline QString showTrayiconHint()
{
    return QStringLiteral("ShowTrayiconHint");
}

} // namespace ConfigKeys
