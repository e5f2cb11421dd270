#include "platform/platform.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

int renameat2NoReplace(const char *from, const char *to)
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 28))
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#elif defined(SYS_renameat2)
    return int(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// The same no-replace guarantee where the file system refuses the flag: link() fails when the
// target exists. Returns 0 or -1 with errno set, like the system calls.
int linkThenUnlink(const char *from, const char *to)
{
    if (::link(from, to) != 0)
        return -1;
    if (::unlink(from) != 0) {
        const int error = errno;
        ::unlink(to);
        errno = error;
        return -1;
    }
    return 0;
}

int moveNoReplace(const QByteArray &from, const QByteArray &to)
{
    if (renameat2NoReplace(from.constData(), to.constData()) == 0)
        return 0;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP)
        return linkThenUnlink(from.constData(), to.constData());
    return -1;
}

bool isSameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat first = {};
    struct stat second = {};
    return ::lstat(a.constData(), &first) == 0 && ::lstat(b.constData(), &second) == 0
        && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

QByteArray fileNamePart(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// On a file system that ignores case the new name of a case-only change finds the file itself.
// Going through a fresh name in the same folder keeps every step free of replacing.
int moveThroughTemporary(const QByteArray &from, const QByteArray &to)
{
    const QByteArray folder = from.left(from.lastIndexOf('/') + 1);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QByteArray temporary = folder + ".parlevo-"
            + QByteArray::number(QRandomGenerator::global()->generate(), 16) + ".tmp";
        if (moveNoReplace(from, temporary) != 0) {
            if (errno == EEXIST)
                continue;
            return -1;
        }
        if (moveNoReplace(temporary, to) == 0)
            return 0;
        const int error = errno;
        moveNoReplace(temporary, from);
        errno = error;
        return -1;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

namespace Platform {

bool renameNoReplace(const QString &from, const QString &to, QString *errorText)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int error = moveNoReplace(source, target) == 0 ? 0 : errno;
    if (error == EEXIST && fileNamePart(source) != fileNamePart(target)
        && QString::compare(from, to, Qt::CaseInsensitive) == 0 && isSameFile(source, target))
        error = moveThroughTemporary(source, target) == 0 ? 0 : errno;
    if (error == 0)
        return true;
    if (errorText)
        *errorText = qt_error_string(error);
    return false;
}

int maxFileNameLength(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 && limit < INT_MAX ? int(limit) : NAME_MAX;
}

} // namespace Platform
