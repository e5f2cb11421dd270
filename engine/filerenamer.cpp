#include "engine/filerenamer.h"

#include "platform/platform.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isWindowsDeviceName(const QString &name)
{
    // The device names are reserved with any extension: "nul.txt" opens the device too.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList devices = { QStringLiteral("CON"), QStringLiteral("PRN"),
        QStringLiteral("AUX"), QStringLiteral("NUL") };
    if (devices.contains(stem))
        return true;
    return stem.size() == 4
        && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")))
        && stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}

bool isWindowsPlainName(const QString &name)
{
    static const QString forbidden = QStringLiteral("<>:\"/\\|?*");
    for (const QChar c : name) {
        if (c.unicode() < 32 || forbidden.contains(c))
            return false;
    }
    // Windows drops trailing dots and blanks silently, which would give the file another name.
    const QChar last = name.back();
    if (last == QLatin1Char('.') || last == QLatin1Char(' '))
        return false;
    return !isWindowsDeviceName(name);
}

#ifndef Q_OS_WIN
// An absolute path in which no "/" is followed by another "/" or a ".": QFileInfo would leave it
// as it is. One pass, as the rename run asks for every file.
bool isCleanAbsolute(QStringView path)
{
    if (!path.startsWith(u'/'))
        return false;
    for (qsizetype i = 1; i < path.size(); ++i) {
        if (path[i - 1] == u'/' && (path[i] == u'/' || path[i] == u'.'))
            return false;
    }
    return true;
}
#endif

} // namespace

FileRenamer::PathParts FileRenamer::splitPath(const QString &path)
{
#ifndef Q_OS_WIN
    // Most stored paths are absolute and clean already; QFileInfo would only copy them around.
    if (isCleanAbsolute(path)) {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        return { slash == 0 ? QStringLiteral("/") : path.first(slash), path.sliced(slash + 1) };
    }
#endif
    const QFileInfo info(path);
    return { info.absolutePath(), info.fileName() };
}

QString FileRenamer::joinPath(const QString &folder, const QString &name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

bool FileRenamer::isPlainName(const QString &name, NameRules rules)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QChar(0)))
        return false;
    return rules == NameRules::Posix || isWindowsPlainName(name);
}

int FileRenamer::encodedLength(const QString &name, NameRules rules)
{
    if (rules == NameRules::Windows)
        return int(name.size());
    return int(QFile::encodeName(name).size());
}

FileRenamer::Result FileRenamer::rename(const QString &folder, const QString &oldName,
    const QString &newName, QString *errorText, QString *leftAt,
    const std::function<bool(const QString &, QString *)> &beforeDetour)
{
    if (newName == oldName)
        return Result::Unchanged;
    // An empty or dotted old name would make the folder itself the file to rename.
    if (!isPlainName(oldName)) {
        if (errorText)
            *errorText = QStringLiteral("the stored path does not name a file");
        return Result::Failed;
    }
    if (!isPlainName(newName)) {
        if (errorText)
            *errorText = QStringLiteral("the new name is not a plain file name");
        return Result::Failed;
    }
    Platform::RenameFolder &files = folderNamed(folder);
    // No encoding needs more than four bytes for one UTF-16 unit, so short names need no count.
    const int limit = files.maxFileNameLength();
    if (newName.size() * 4 > limit && encodedLength(newName) > limit) {
        if (errorText)
            *errorText = QStringLiteral("the new name is too long for the file system");
        return Result::Failed;
    }
    return files.rename(oldName, newName, errorText, leftAt, beforeDetour) ? Result::Renamed
                                                                           : Result::Failed;
}

FileRenamer::FileRenamer() = default;
FileRenamer::~FileRenamer() = default;

Platform::RenameFolder &FileRenamer::folderNamed(const QString &path)
{
    if (!lastFolder || lastFolder->path() != path)
        lastFolder = std::make_unique<Platform::RenameFolder>(path);
    return *lastFolder;
}
