#include "platform/platform.h"

#include <QDir>

#include <string>
#include <windows.h>

namespace {

std::wstring nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

int volumeNameLimit(const QString &folder)
{
    wchar_t root[MAX_PATH + 1] = {};
    DWORD maxComponent = 0;
    if (::GetVolumePathNameW(nativePath(folder).c_str(), root, MAX_PATH)
        && ::GetVolumeInformationW(root, nullptr, 0, nullptr, &maxComponent, nullptr, nullptr, 0)
        && maxComponent > 0)
        return int(maxComponent);
    return 255;
}

} // namespace

namespace Platform {

FileIdentity fileIdentity(const QString &path)
{
    // The reparse point itself, not what it points to, as lstat reads a link.
    const HANDLE file = ::CreateFileW(nativePath(path).c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    BY_HANDLE_FILE_INFORMATION info = {};
    const bool read = ::GetFileInformationByHandle(file, &info);
    ::CloseHandle(file);
    if (!read)
        return {};
    const DWORD attributes = info.dwFileAttributes;
    const quint16 kind = attributes & FILE_ATTRIBUTE_REPARSE_POINT ? 1
        : attributes & FILE_ATTRIBUTE_DIRECTORY                    ? 2
                                                                   : 3;
    return { quint64(info.dwVolumeSerialNumber),
        (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow, true, kind };
}

bool syncFolder(const QString &path)
{
    // NTFS journals its metadata: a rename that returned is there after a power cut.
    Q_UNUSED(path)
    return true;
}

bool listFolderNames(const QString &path, QSet<QString> &names)
{
    const QString folder = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    WIN32_FIND_DATAW entry = {};
    const HANDLE search = ::FindFirstFileExW(nativePath(folder + QLatin1Char('*')).c_str(),
        FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.insert(name);
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return true;
}

bool listFolderIdentities(
    const QString &, qsizetype, QHash<QString, FileIdentity> &, FileIdentity &)
{
    // A listing gives no file index here: every file is looked up by itself.
    return false;
}

QString RenameFolder::currentPath() const
{
    return folderPath;
}

FileIdentity RenameFolder::identity() const
{
    return fileIdentity(folderPath);
}

RenameFolder::RenameFolder(const QString &path)
    : folderPath(path)
    , nameLimit(volumeNameLimit(path))
{ }

RenameFolder::~RenameFolder() = default;

bool RenameFolder::rename(
    const QString &oldName, const QString &newName, QString *errorText, QString *, const Detour &)
{
    const QString folder
        = folderPath.endsWith(QLatin1Char('/')) ? folderPath : folderPath + QLatin1Char('/');
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail, and without
    // MOVEFILE_COPY_ALLOWED it never turns into a copy. A change of letter case alone names the
    // same file and succeeds.
    if (::MoveFileExW(
            nativePath(folder + oldName).c_str(), nativePath(folder + newName).c_str(), 0))
        return true;
    if (errorText)
        *errorText = qt_error_string(int(::GetLastError()));
    return false;
}

} // namespace Platform
