#include "platform/platform.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// A file name in the file system's encoding, as QFile::encodeName writes it, held on the stack
// for names of usual length: the rename run encodes two names for every file.
class EncodedName
{
public:
    explicit EncodedName(QStringView name)
    {
        // ASCII has the same bytes in every encoding a file system uses, and most names are
        // ASCII: the converter is only asked for the others.
        const bool ascii
            = std::all_of(name.begin(), name.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii) {
            bytes.resize(name.size() + 1);
            std::transform(
                name.begin(), name.end(), bytes.begin(), [](QChar c) { return char(c.unicode()); });
            length = name.size();
        } else {
            QStringEncoder encoder(QStringEncoder::System, QStringEncoder::Flag::Stateless);
            bytes.resize(encoder.requiredSpace(name.size()) + 1);
            length = encoder.appendToBuffer(bytes.data(), name) - bytes.data();
        }
        bytes[length] = '\0';
    }

    const char *data() const { return bytes.constData(); }
    bool operator==(const EncodedName &other) const
    {
        return length == other.length && std::memcmp(data(), other.data(), size_t(length)) == 0;
    }

private:
    QVarLengthArray<char, 256> bytes;
    qsizetype length = 0;
};

int renameat2NoReplace(int folder, const char *from, const char *to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(folder, from, folder, to, RENAME_NOREPLACE);
#elif defined(SYS_renameat2)
    return int(::syscall(SYS_renameat2, folder, from, folder, to, RENAME_NOREPLACE));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// The same no-replace guarantee where the file system refuses the flag: link() fails when the
// target exists. Returns 0 or -1 with errno set, like the system calls.
int linkThenUnlink(int folder, const char *from, const char *to)
{
    if (::linkat(folder, from, folder, to, 0) != 0)
        return -1;
    if (::unlinkat(folder, from, 0) != 0) {
        const int error = errno;
        ::unlinkat(folder, to, 0);
        errno = error;
        return -1;
    }
    return 0;
}

int moveNoReplace(int folder, const char *from, const char *to)
{
    if (renameat2NoReplace(folder, from, to) == 0)
        return 0;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return linkThenUnlink(folder, from, to);
    return -1;
}

bool isSameFile(int folder, const char *a, const char *b)
{
    struct stat first = {};
    struct stat second = {};
    return ::fstatat(folder, a, &first, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstatat(folder, b, &second, AT_SYMLINK_NOFOLLOW) == 0 && first.st_dev == second.st_dev
        && first.st_ino == second.st_ino;
}

// On a file system that ignores case the new name of a case-only change finds the file itself.
// Going through a fresh name in the same folder keeps every step free of replacing.
// When the second step and its rollback both fail, stranded gets the name the file is left at.
int moveThroughTemporary(int folder, const char *from, const char *to, QByteArray &stranded,
    const Platform::RenameFolder::Detour &beforeDetour, QString *why)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temporary
            = ".parlevo-" + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        if (::faccessat(folder, temporary.constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (beforeDetour && !beforeDetour(QFile::decodeName(temporary), why)) {
            errno = 0;
            return -1;
        }
        if (moveNoReplace(folder, from, temporary.constData()) != 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (moveNoReplace(folder, temporary.constData(), to) == 0)
            return 0;
        const int error = errno;
        if (moveNoReplace(folder, temporary.constData(), from) != 0)
            stranded = temporary;
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

// The file systems whose listing gives every entry but a folder the number its own lstat gives.
// Elsewhere (an overlay of layers, a network or user-space file system) the two may differ.
bool listingNumbersAreTheEntries(int handle)
{
    constexpr unsigned long ext = 0xEF53;
    constexpr unsigned long xfs = 0x58465342;
    constexpr unsigned long btrfs = 0x9123683E;
    constexpr unsigned long tmpfs = 0x01021994;
    constexpr unsigned long f2fs = 0xF2F52010;
    struct statfs info = {};
    if (::fstatfs(handle, &info) != 0)
        return false;
    const auto type = static_cast<unsigned long>(info.f_type) & 0xffffffffUL;
    return type == ext || type == xfs || type == btrfs || type == tmpfs || type == f2fs;
}

int nameLimitOf(long limit)
{
    return limit > 0 && limit < INT_MAX ? int(limit) : NAME_MAX;
}

} // namespace

namespace Platform {

FileIdentity fileIdentity(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return { quint64(info.st_dev), quint64(info.st_ino), true, quint16(info.st_mode & S_IFMT) };
}

bool syncFolder(const QString &path)
{
    const int handle
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
}

bool listFolderNames(const QString &path, QSet<QString> &names)
{
    DIR *folder = ::opendir(QFile::encodeName(path).constData());
    if (!folder)
        return false;
    while (const dirent *entry = ::readdir(folder)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        names.insert(QFile::decodeName(name));
    }
    ::closedir(folder);
    return true;
}

bool listFolderIdentities(const QString &path, qsizetype maxEntries,
    QHash<QString, FileIdentity> &entries, FileIdentity &folder)
{
    // Not through a link: a link put in the folder's place is not the folder.
    const int handle = ::open(QFile::encodeName(path).constData(),
        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0)
        return false;
    struct stat info = {};
    if (::fstat(handle, &info) != 0 || !listingNumbersAreTheEntries(handle)) {
        ::close(handle);
        return false;
    }
    DIR *listing = ::fdopendir(handle);
    if (!listing) {
        ::close(handle);
        return false;
    }
    const FileIdentity listed { quint64(info.st_dev), quint64(info.st_ino), true,
        quint16(info.st_mode & S_IFMT) };
    QHash<QString, FileIdentity> found;
    bool complete = true;
    for (;;) {
        // readdir ends with errno set when the listing broke off rather than ended.
        errno = 0;
        const dirent *entry = ::readdir(listing);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (found.size() >= maxEntries) {
            complete = false;
            break;
        }
        const QString decoded = QFile::decodeName(name);
        FileIdentity identity;
        // Every entry but a folder lives on the folder's own device. A name that does not decode
        // cleanly may stand for several entries: it is looked up as the others look it up.
        if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_DIR && entry->d_ino != 0
            && !decoded.contains(QChar::ReplacementCharacter))
            identity = { quint64(info.st_dev), quint64(entry->d_ino), true,
                quint16(DTTOIF(entry->d_type) & S_IFMT) };
        found.insert(decoded, identity);
    }
    ::closedir(listing);
    if (!complete)
        return false;
    entries = std::move(found);
    folder = listed;
    return true;
}

RenameFolder::RenameFolder(const QString &path)
    : folderPath(path)
{
    // O_PATH asks for no permission on the folder itself, as a rename by path does not.
    handle = ::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    openError = handle < 0 ? errno : 0;
    nameLimit = nameLimitOf(handle < 0 ? -1 : ::fpathconf(handle, _PC_NAME_MAX));
}

RenameFolder::~RenameFolder()
{
    if (handle >= 0)
        ::close(handle);
}

FileIdentity RenameFolder::identity() const
{
    struct stat info = {};
    if (handle < 0 || ::fstat(handle, &info) != 0)
        return {};
    return { quint64(info.st_dev), quint64(info.st_ino), true, quint16(info.st_mode & S_IFMT) };
}

QString RenameFolder::currentPath() const
{
    if (handle < 0 || fileIdentity(folderPath) == identity())
        return folderPath;
    char target[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(handle);
    const ssize_t length = ::readlink(link.constData(), target, PATH_MAX);
    // A folder moved out of reach, or deleted, has no path to give.
    const QByteArray now(target, length > 0 ? length : 0);
    if (!now.startsWith('/') || now.endsWith(" (deleted)"))
        return folderPath;
    return QFile::decodeName(now);
}

bool RenameFolder::rename(const QString &oldName, const QString &newName, QString *errorText,
    QString *leftAt, const Detour &beforeDetour)
{
    QString detourError;
    int error = openError;
    QByteArray stranded;
    if (handle >= 0) {
        const EncodedName source(oldName);
        const EncodedName target(newName);
        error = moveNoReplace(handle, source.data(), target.data()) == 0 ? 0 : errno;
        if (error == EEXIST && !(source == target)
            && QString::compare(oldName, newName, Qt::CaseInsensitive) == 0
            && isSameFile(handle, source.data(), target.data()))
            error = moveThroughTemporary(
                        handle, source.data(), target.data(), stranded, beforeDetour, &detourError)
                    == 0
                ? 0
                : errno;
    }
    if (error == 0 && detourError.isEmpty())
        return true;
    if (leftAt && !stranded.isEmpty())
        *leftAt = QFile::decodeName(stranded);
    if (errorText) {
        *errorText = error == 0 ? detourError : qt_error_string(error);
        if (!stranded.isEmpty())
            *errorText += QStringLiteral("; the file is now named ")
                + QFile::decodeName(stranded);
    }
    return false;
}

} // namespace Platform
