/*
 * Gives integer setting keys their dotted names, such as Window.Opacity, which name() looks up in
 * one table built on the first call and not changed afterwards.
 */
#include "config/configkey.h"

namespace ConfigKeys {

QMap<int, QString> registeredNames()
{
    // Built once; QMap is implicitly shared, so returning it by value copies no entries.
    static const QMap<int, QString> names = {
        { MiscIsFirstStart, QStringLiteral("Misc.IsFirstStart") },
        { MiscLanguage, QStringLiteral("Misc.Language") },
        { WindowOpacity, QStringLiteral("Window.Opacity") },
        { WindowStayOnTop, QStringLiteral("Window.StayOnTop") },
        { WindowLayoutData, QStringLiteral("Window.Layout.Data") },
        { WindowGeometryData, QStringLiteral("Window.Geometry.Data") },
        { WindowLayoutRestore, QStringLiteral("Window.Layout.Restore") },
        { WindowGeometryRestore, QStringLiteral("Window.Geometry.Restore") },
        { LogSave, QStringLiteral("Log.Save") },
        { LogIncludeDebugInfo, QStringLiteral("Log.IncludeDebugInfo") },
        { MiscMinimizeToTrayIcon, QStringLiteral("Misc.MinimizeToTrayIcon") },
        { MiscDisableSplashScreen, QStringLiteral("Misc.DisableSplashScreen") },
        { MiscMinimizeOnStart, QStringLiteral("Misc.MinimizeOnStart") },
        { VersionCheckAuto, QStringLiteral("VersionCheck.Auto") },
        { VersionCheckLast, QStringLiteral("VersionCheck.Last") },
        { VersionCheckSkip, QStringLiteral("VersionCheck.Skip") },
    };
    return names;
}

QString name(int key)
{
    // A key without an entry gives a null QString, and value() does not add it to the map; a new
    // key therefore needs its line above.
    return registeredNames().value(key);
}

} // namespace ConfigKeys
