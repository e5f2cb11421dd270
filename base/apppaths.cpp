/*
 * Looks for a portable marker beside the program, settles on the program folder or a per-user
 * folder, and makes the result the current directory. Code that uses relative paths, such as the
 * log's folder, depends on this having run first.
 */
#include "base/apppaths.h"

#include "platform/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace AppPaths {

const char *const portableFailureMessage
    = "You must have write permission to the application directory for portable use.";

namespace {

bool isPortable(const QString &programDir)
{
    return QFileInfo::exists(programDir + QStringLiteral("/portable"))
        || QFileInfo::exists(programDir + QStringLiteral("/portable.txt"));
}

bool canWrite(const QString &programDir)
{
    QTemporaryFile probe(programDir + QStringLiteral("/writable.XXXXXX"));
    // Removal is done by hand so that its result counts: a folder where files can be made but not
    // deleted fails the probe too.
    probe.setAutoRemove(false);
    return probe.open() && probe.remove();
}

} // namespace

QString chooseDataDirectory(const QString &programDir, const QString &appDataDir)
{
    const QString program = QDir::fromNativeSeparators(programDir);
    if (isPortable(program)) {
        if (!canWrite(program))
            throw portableFailureMessage;
        return program;
    }
    QString base = QDir::fromNativeSeparators(appDataDir);
    if (base.isEmpty())
        base = QStringLiteral(".");
    // With an empty base and the names "Wendrix" and "Parlevo" this gives "./Wendrix/Parlevo".
    const QString dataDir = base
        + QStringLiteral("/%1/%2").arg(
            QCoreApplication::organizationName(), QCoreApplication::applicationName());
    if (!QDir(dataDir).exists())
        QDir().mkpath(dataDir);
    return dataDir;
}

bool setupDataDirectory()
{
    const QString dataDir = chooseDataDirectory(
        QCoreApplication::applicationDirPath(), Platform::roamingAppDataPath());
    QDir::setCurrent(dataDir);
    return true;
}

} // namespace AppPaths
