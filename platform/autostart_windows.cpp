/*
 * Keeps the start-at-login command as one string value under the current user's Run key. Both
 * public functions build it with expectedValue, so what setAutoStart stores is what
 * autoStartEnabled compares against.
 */
#include "platform/platform.h"

#include <QSettings>

namespace {

QString runKey()
{
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run");
}

QString valueName()
{
    return QStringLiteral("Velomark Basic");
}

QString expectedValue(const QString &program, const QString &arguments)
{
    QString value = program;
    // "C:/Apps/p.exe" with "-m" becomes "C:\Apps\p.exe -m".
    value.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!arguments.isEmpty())
        value += QLatin1Char(' ') + arguments;
    return value;
}

} // namespace

namespace Platform {

bool autoStartEnabled(const QString &program, const QString &arguments)
{
    const QSettings run(runKey(), QSettings::NativeFormat);
    // A missing value reads as an empty string; letter case is ignored on both sides.
    return run.value(valueName()).toString().toLower()
        == expectedValue(program, arguments).toLower();
}

bool setAutoStart(bool on, const QString &program, const QString &arguments)
{
    QSettings run(runKey(), QSettings::NativeFormat);
    if (on)
        run.setValue(valueName(), expectedValue(program, arguments));
    else
        run.remove(valueName());
    // Writes the pending change now, so that status() below covers it.
    run.sync();
    return run.isWritable() && run.status() == QSettings::NoError;
}

} // namespace Platform
