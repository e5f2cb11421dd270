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
    return QStringLiteral("set%1/part%2").arg(i / 1000, 3, 10, QLatin1Char('0')).arg(i / 100 % 10);
}

void fileName(int i, char (&name)[32])
{
    std::snprintf(name, sizeof name, "IMG_%06d%s", i, extensions[i % 10]);
}

} // namespace

bool createPhotoTree(const QString &root, int count)
{
    int folder = -1;
    bool made = true;
    char name[32];
    for (int i = 0; i < count && made; ++i) {
        if (i % 100 == 0) {
            if (folder >= 0)
                ::close(folder);
            const QString path = root + QLatin1Char('/') + folderOf(i);
            folder = QDir().mkpath(path)
                ? ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                : -1;
            made = folder >= 0;
            if (!made)
                break;
        }
        fileName(i, name);
        const int fd = ::openat(folder, name, O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
        made = fd >= 0;
        if (made)
            ::close(fd);
    }
    if (folder >= 0)
        ::close(folder);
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
