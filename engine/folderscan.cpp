#include "engine/folderscan.h"

#include "base/applog.h"
#include "engine/filerenamer.h"
#include "engine/naturalorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#ifdef Q_OS_WIN
#include <QDir>
#include <QFileInfo>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A batch is handed over when it is this large, or when its first file has waited this long:
// large enough that the list lays out its rows seldom, small enough that adding one batch never
// holds the window up for long.
constexpr qsizetype batchFiles = 1024;
constexpr qint64 batchWaitMs = 30;

bool isAscii(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// The name as a QString; false when the QString would stand for other bytes.
bool decodeName(QByteArrayView bytes, QString &text)
{
    if (isAscii(bytes)) {
        text = QString::fromLatin1(bytes);
        return true;
    }
#ifdef Q_OS_WIN
    text = QString::fromUtf8(bytes);
    return true;
#else
    text = QFile::decodeName(bytes.toByteArray());
    return QFile::encodeName(text) == bytes;
#endif
}

// The order a folder's entries are taken in: files before subfolders, each in natural name order,
// so a folder arrives as the list's name sort would show it and a numbering counts in that order.
// folder(i) tells whether entry i is a folder; the result lists the entries' indexes in order.
template<typename IsFolder>
std::vector<size_t> naturalOrder(const std::vector<QString> &names, IsFolder folder)
{
    std::vector<NaturalOrder::Key> keys;
    keys.reserve(names.size());
    for (const QString &name : names)
        keys.push_back(NaturalOrder::key(name));
    std::vector<size_t> order(names.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (folder(a) != folder(b))
            return !folder(a);
        return NaturalOrder::compare(keys[a], keys[b]) < 0;
    });
    return order;
}

} // namespace

// The name filter's patterns, compiled once. The usual shapes ("*.jpg", a plain name) are compared
// directly; any other pattern goes through the regular expression a directory iterator would build
// from it. "*.*" is the exception: it is the default filter, and users read it as every file, so
// it takes names without a dot too.
class FolderScan::NameFilter
{
public:
    explicit NameFilter(const QStringList &patterns)
    {
        for (const QString &pattern : patterns)
            parts.push_back(compile(pattern));
    }

    bool matches(const QString &name) const
    {
        for (const Part &part : parts) {
            if (part.matches(name))
                return true;
        }
        return false;
    }

private:
    enum class Shape { Equal, Suffix, Contains, Any, Expression };
    struct Part
    {
        Shape shape = Shape::Expression;
        QString literal;
        QRegularExpression expression;

        bool matches(const QString &name) const
        {
            switch (shape) {
            case Shape::Equal:
                return name.compare(literal, Qt::CaseInsensitive) == 0;
            case Shape::Suffix:
                return name.endsWith(literal, Qt::CaseInsensitive);
            case Shape::Contains:
                return name.contains(literal, Qt::CaseInsensitive);
            case Shape::Any:
                return true;
            case Shape::Expression:
                break;
            }
            return expression.match(name).hasMatch();
        }
    };

    // Letter case is only compared directly for ASCII text: that is where the two ways of
    // ignoring it are known to agree.
    static bool isPlainAscii(QStringView text)
    {
        for (const QChar c : text) {
            if (c.unicode() >= 0x80 || c == u'*' || c == u'?' || c == u'[' || c == u']'
                || c == u'\\')
                return false;
        }
        return true;
    }

    static Part compile(const QString &pattern)
    {
        Part part;
        const bool leading = pattern.startsWith(u'*');
        const bool trailing = pattern.size() > 1 && pattern.endsWith(u'*');
        const QStringView inner
            = QStringView(pattern).sliced(leading ? 1 : 0).chopped(trailing ? 1 : 0);
        if (pattern == QLatin1String("*") || pattern == QLatin1String("*.*")) {
            part.shape = Shape::Any;
        } else if (isPlainAscii(inner) && !inner.isEmpty()) {
            part.shape = leading ? (trailing ? Shape::Contains : Shape::Suffix)
                                 : (trailing ? Shape::Expression : Shape::Equal);
            part.literal = inner.toString();
        }
        if (part.shape == Shape::Expression)
            part.expression = QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive);
        return part;
    }

    std::vector<Part> parts;
};

// Found files on their way to the receiver, and the folder identity of the files taken last.
struct FolderScan::Batch
{
    explicit Batch(FolderScan &scan)
        : scan(scan)
    {
        sinceFirst.start();
    }

    void add(QString path, const Platform::FileIdentity &folder)
    {
        if (files.paths.isEmpty())
            sinceFirst.restart();
        files.paths.append(std::move(path));
        files.folders.append(folder);
        scan.found.fetch_add(1, std::memory_order_relaxed);
        if (files.paths.size() >= batchFiles
            || (files.paths.size() % 64 == 0 && sinceFirst.hasExpired(batchWaitMs)))
            flush();
    }

    // The identity of a single file's folder; files dropped together mostly share one.
    void addFile(QString path)
    {
        QString folder = FileRenamer::splitPath(path).folder;
        if (folder != lastFolder) {
            lastIdentity = Platform::fileIdentity(folder);
            lastFolder = std::move(folder);
        }
        add(std::move(path), lastIdentity);
    }

    void flush()
    {
        if (files.paths.isEmpty())
            return;
        Q_EMIT scan.filesFound(files);
        files = {};
    }

    FolderScan &scan;
    FoundFiles files;
    QElapsedTimer sinceFirst;
    QString lastFolder;
    Platform::FileIdentity lastIdentity;
};

FolderScan::FolderScan(const QList<QByteArray> &paths, const QStringList &patterns, QObject *parent)
    : QObject(parent)
    , inputPaths(paths)
    , namePatterns(patterns)
{ }

FolderScan::~FolderScan() = default;

void FolderScan::run()
{
    Batch batch(*this);
    for (const QByteArray &path : std::as_const(inputPaths)) {
        if (isCancelled())
            break;
        takePath(path, batch);
    }
    batch.flush();
    done.store(true);
    Q_EMIT finished();
}

void FolderScan::cancel()
{
    cancelled.store(true);
}

bool FolderScan::isCancelled() const
{
    return cancelled.load(std::memory_order_relaxed);
}

qsizetype FolderScan::foundCount() const
{
    return found.load(std::memory_order_relaxed);
}

bool FolderScan::isDone() const
{
    return done.load();
}

qsizetype FolderScan::missingCount() const
{
    return missing.load(std::memory_order_relaxed);
}

QByteArray FolderScan::nativePath(const QString &path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QString FolderScan::escapedPath(const QByteArray &path)
{
    QString text;
    text.reserve(path.size());
    for (qsizetype i = 0; i < path.size();) {
        const uchar c = uchar(path.at(i));
        if (c == '\\') {
            text += QLatin1String("\\\\");
            ++i;
            continue;
        }
        if (c >= 0x20 && c < 0x7f) {
            text += QLatin1Char(char(c));
            ++i;
            continue;
        }
        // A whole UTF-8 sequence is kept as its character; anything else byte by byte.
        const qsizetype length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        if (length > 1 && i + length <= path.size()) {
            const QByteArray sequence = path.sliced(i, length);
            const QString decoded = QString::fromUtf8(sequence);
            if (decoded.toUtf8() == sequence) {
                text += decoded;
                i += length;
                continue;
            }
        }
        text += QLatin1String("\\x")
            + QString::number(c, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        ++i;
    }
    return text;
}

bool FolderScan::isFolder(const QByteArray &path)
{
#ifdef Q_OS_WIN
    return QFileInfo(QString::fromUtf8(path)).isDir();
#else
    struct stat info = {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

bool FolderScan::pathExists(const QByteArray &path)
{
#ifdef Q_OS_WIN
    return QFileInfo::exists(QString::fromUtf8(path))
        || QFileInfo(QString::fromUtf8(path)).isSymLink();
#else
    // A link stands for itself, even one whose target is gone.
    struct stat info = {};
    return ::lstat(path.constData(), &info) == 0;
#endif
}

void FolderScan::takePath(const QByteArray &path, Batch &batch)
{
    QString text;
    if (!decodeName(path, text)) {
        logSkipped(path);
        return;
    }
    if (isFolder(path)) {
        scanFolder(path, batch);
        return;
    }
    if (!pathExists(path)) {
        missing.fetch_add(1, std::memory_order_relaxed);
        AppLog::instance()->write(tr("Not found: '%1'").arg(escapedPath(path)));
        return;
    }
    batch.addFile(text);
}

void FolderScan::logSkipped(const QByteArray &path) const
{
    AppLog::instance()->write(
        tr("Not taken: the name '%1' is not valid in the file-name encoding of the system")
            .arg(escapedPath(path)));
}

#ifdef Q_OS_WIN

void FolderScan::scanFolder(const QByteArray &path, Batch &batch)
{
    const NameFilter filter(namePatterns);
    // Folders still to read, the next one last.
    QStringList pending{ QString::fromUtf8(path) };
    while (!pending.isEmpty() && !isCancelled()) {
        const QDir folder(pending.takeLast());
        const QStringList files = folder.entryList(QDir::Files | QDir::NoSymLinks);
        const QStringList folders
            = folder.entryList(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
        std::vector<QString> names(files.cbegin(), files.cend());
        names.insert(names.end(), folders.cbegin(), folders.cend());
        const auto isFolder = [&files](size_t i) { return i >= size_t(files.size()); };
        QStringList below;
        for (const size_t i : naturalOrder(names, isFolder)) {
            if (isFolder(i)) {
                if (recursive)
                    below.prepend(folder.filePath(names[i]));
            } else if (filter.matches(names[i])) {
                batch.addFile(folder.filePath(names[i]));
            }
        }
        pending += below;
    }
}

#else

namespace {

// One folder's entries that the scan may take or enter: regular files and folders that are
// neither hidden nor links, in the order the folder lists them. The names sit in one buffer.
struct FolderEntries
{
    struct Entry
    {
        size_t offset = 0;
        size_t length = 0;
        bool folder = false;
    };

    QByteArrayView name(const Entry &entry) const
    {
        return QByteArrayView(names.data() + entry.offset, qsizetype(entry.length));
    }

    std::string names;
    std::vector<Entry> entries;
};

// The folder's entries; a link in the path's last component is followed only when asked (the
// folder that was dropped), never below it. A folder that cannot be read has none.
FolderEntries readFolder(const QByteArray &path, bool followLink, const std::atomic<bool> &stop)
{
    FolderEntries read;
    const int handle = ::open(
        path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW));
    if (handle < 0)
        return read;
    DIR *folder = ::fdopendir(handle);
    if (!folder) {
        ::close(handle);
        return read;
    }
    while (const dirent *entry = ::readdir(folder)) {
        if (stop.load(std::memory_order_relaxed))
            break;
        // Hidden entries, "." and ".." among them.
        if (entry->d_name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info = {};
            if (::fstatat(handle, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
                type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
        }
        if (type != DT_REG && type != DT_DIR)
            continue;
        const size_t length = std::strlen(entry->d_name);
        read.entries.push_back({ read.names.size(), length, type == DT_DIR });
        read.names.append(entry->d_name, length);
    }
    ::closedir(folder);
    return read;
}

void sortEntries(FolderEntries &read)
{
    std::vector<QString> names;
    names.reserve(read.entries.size());
    for (const FolderEntries::Entry &entry : read.entries)
        names.push_back(QFile::decodeName(read.name(entry).toByteArray()));
    const std::vector<size_t> order
        = naturalOrder(names, [&read](size_t i) { return read.entries[i].folder; });
    std::vector<FolderEntries::Entry> sorted;
    sorted.reserve(order.size());
    for (const size_t i : order)
        sorted.push_back(read.entries[i]);
    read.entries = std::move(sorted);
}

} // namespace

void FolderScan::scanFolder(const QByteArray &path, Batch &batch)
{
    const NameFilter filter(namePatterns);
    struct Level
    {
        QByteArray path; // ends with "/"
        QString text; // the same, decoded
        FolderEntries read;
        size_t next = 0;
        Platform::FileIdentity identity;
        bool identityRead = false;
    };
    std::vector<Level> levels;
    const auto enter = [&](QByteArray folder, QString text, bool followLink) {
        Level level;
        level.path = std::move(folder) + '/';
        level.text = std::move(text) + QLatin1Char('/');
        level.read = readFolder(level.path, followLink, cancelled);
        sortEntries(level.read);
        levels.push_back(std::move(level));
    };
    enter(path, QFile::decodeName(path), true);
    QString name;
    while (!levels.empty()) {
        Level &level = levels.back();
        if (level.next == level.read.entries.size()) {
            levels.pop_back();
            continue;
        }
        if (isCancelled())
            return;
        const FolderEntries::Entry &entry = level.read.entries[level.next++];
        const QByteArrayView bytes = level.read.name(entry);
        const bool valid = decodeName(bytes, name);
        if (entry.folder) {
            if (!recursive)
                continue;
            if (valid)
                enter(level.path + bytes.toByteArray(), level.text + name, false);
            else
                logSkipped(level.path + bytes.toByteArray());
            continue;
        }
        if (!filter.matches(name))
            continue;
        if (!valid) {
            logSkipped(level.path + bytes.toByteArray());
            continue;
        }
        QString file = level.text + name;
        if (!level.identityRead) {
            level.identity = Platform::fileIdentity(FileRenamer::splitPath(file).folder);
            level.identityRead = true;
        }
        batch.add(std::move(file), level.identity);
    }
}

#endif
