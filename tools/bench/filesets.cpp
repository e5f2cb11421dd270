/*
 * Builds a numbered tree of empty files or hard links, working relative to open folder descriptors
 * that are replaced every 100 files. Creation and path lookup share the same two naming helpers,
 * so a path worked out later matches the file made for that index.
 */
#include "filesets.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace Bench {

namespace {

const char *const extensions[]
    = { ".JPG", ".jpg", ".png", ".PNG", ".Jpg", ".jpg", ".JPG", ".png", ".jpg", ".txt" };

QString folderOf(int i)
{
    // File 12345 goes to set012/part3, and its name is IMG_012345.jpg.
    return QStringLiteral("set%1/part%2").arg(i / 1000, 3, 10, QLatin1Char('0')).arg(i / 100 % 10);
}

int openFolder(const QString &path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void fileName(int i, char (&name)[32])
{
    std::snprintf(name, sizeof name, "IMG_%06d%s", i, extensions[i % 10]);
}

} // namespace

bool createPhotoTree(const QString &root, int count, const QString &linkedTo)
{
    const bool linking = !linkedTo.isEmpty();
    int folder = -1;
    int source = -1;
    bool made = true;
    char name[32];
    for (int i = 0; i < count && made; ++i) {
        if (i % 100 == 0) {
            // The previous folders are closed before their variables are overwritten; -1 marks one
            // not open.
            for (int *fd : { &folder, &source }) {
                if (*fd >= 0)
                    ::close(*fd);
            }
            const QString path = root + QLatin1Char('/') + folderOf(i);
            folder = QDir().mkpath(path) ? openFolder(path) : -1;
            source = linking ? openFolder(linkedTo + QLatin1Char('/') + folderOf(i)) : -1;
            made = folder >= 0 && (!linking || source >= 0);
            if (!made)
                break;
        }
        fileName(i, name);
        if (linking) {
            made = ::linkat(source, name, folder, name, 0) == 0;
        } else {
            // O_EXCL makes a file that already exists a failure, so the tree needs a fresh root.
            const int fd = ::openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
            made = fd >= 0;
            if (made)
                ::close(fd);
        }
    }
    // An early break also arrives here, possibly with just one of the two open.
    for (const int fd : { folder, source }) {
        if (fd >= 0)
            ::close(fd);
    }
    if (!made)
        std::perror("parlevo-bench: cannot make the files");
    return made;
}

QString photoTreePath(int i)
{
    char name[32];
    fileName(i, name);
    return folderOf(i) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace Bench
