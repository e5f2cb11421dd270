/*
 * Keeps journals as files in one folder and judges most of them by their ends alone. list() reads
 * a few bytes from the head and the tail of each file into a Summary, and undoable(),
 * lastRedoable() and prune() make their choices from those summaries, relying on their order by
 * age. The writing calls pass a shared hook first and then go through writeAndSync(), so success
 * means that the bytes were flushed to the disk. Reading goes through openRegular(), and a whole
 * text is taken in only up to a size limit.
 */
#include "engine/journalstore.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QLatin1String suffix(".journal");

std::function<bool(const QString &)> &writeHook()
{
    // Empty until setWriteHook() fills it, and writeAllowed() lets each write through as long as
    // it is.
    static std::function<bool(const QString &)> hook;
    return hook;
}

// False when the test's hook stops this write.
bool writeAllowed(const QString &name, QString *error)
{
    const std::function<bool(const QString &)> &hook = writeHook();
    if (!hook || hook(name))
        return true;
    if (error)
        *error = QStringLiteral("stopped by the test");
    return false;
}
const QLatin1String brokenSuffix(".broken");

// Writes and syncs; false with the system's reason (a full disk says so) when it could not.
bool writeAndSync(QFile &file, const QByteArray &text, QString *why)
{
    // A write that took only part of the text counts as failed. An empty text passes and only
    // syncs, which is how append() and cut() make a changed file size last.
    if (file.write(text) != text.size() || !file.flush()) {
        *why = file.errorString();
        return false;
    }
#ifdef Q_OS_WIN
    if (!FlushFileBuffers(HANDLE(_get_osfhandle(file.handle())))) {
        *why = qt_error_string();
        return false;
    }
#else
    // flush() only hands the data to the system; fsync() waits until it has gone to the disk.
    if (::fsync(file.handle()) != 0) {
        *why = qt_error_string(errno);
        return false;
    }
#endif
    return true;
}

// Opens path for reading when it is a regular file itself, never a link, a device or a pipe,
// which could feed the reader without end or make it wait.
bool openRegular(const QString &path, QFile &file, QString *why)
{
#ifdef Q_OS_WIN
    if (!QFileInfo(path).isFile() || QFileInfo(path).isSymLink()) {
        *why = QStringLiteral("not a regular file");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *why = file.errorString();
        return false;
    }
    return true;
#else
    // O_NOFOLLOW makes a link fail with ELOOP, and O_NONBLOCK keeps the opening of a pipe from
    // waiting for a writer. The type is then asked of the open handle, not of the path, so the
    // file that was checked is the file that gets read, even if the path is replaced in between.
    const int handle = ::open(
        QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0) {
        *why = errno == ELOOP ? QStringLiteral("not a regular file") : qt_error_string(errno);
        return false;
    }
    struct stat info = {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        *why = QStringLiteral("not a regular file");
        return false;
    }
    // From here the QFile owns the handle and closes it; on the earlier ways out it has to be
    // closed by hand.
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        *why = file.errorString();
        return false;
    }
    return true;
#endif
}

// The head's first lines: magic and version, kind, start time.
void readHead(const QByteArray &head, JournalStore::Summary &summary)
{
    // Three whole lines split into at least four pieces, so asking for four makes sure that the
    // start time ends in a newline and was not cut short.
    const QList<QByteArray> lines = head.split('\n');
    if (lines.size() < 4
        || lines.at(0)
            != QByteArrayLiteral("parlevo-journal\t")
                + QByteArray::number(RenameJournal::formatVersion))
        return;
    if (lines.at(1) == "kind\trun")
        summary.kind = RenameJournal::Kind::Run;
    else if (lines.at(1) == "kind\tundo")
        summary.kind = RenameJournal::Kind::Undo;
    else
        return;
    bool ok = false;
    // The number follows the 8 characters of "started" and its tab. Without that prefix ok stays
    // false, and the journal counts as not readable.
    summary.startedMs
        = lines.at(2).startsWith("started\t") ? lines.at(2).mid(8).toLongLong(&ok) : 0;
    summary.readable = ok;
}

// Takes the state from the last line. An end that is neither form, such as a line cut off while it
// was written, leaves the summary at its default, Unfinished.
void readTail(const QByteArray &tail, JournalStore::Summary &summary)
{
    if (tail.endsWith("\nundone\n")) {
        summary.state = RenameJournal::State::Undone;
        return;
    }
    // The search starts before the final newline and so finds the one that ends the line before.
    // If there is none, lineStart is 0 and the line is refused below, since its beginning may lie
    // outside the tail.
    const qsizetype lineStart = tail.lastIndexOf('\n', tail.size() - 2) + 1;
    const QByteArray last = tail.mid(lineStart);
    bool ok = false;
    if (lineStart > 0 && last.startsWith("finished\t") && last.endsWith('\n')) {
        // Drops the 9 characters of the prefix and the newline: "finished", a tab, "12" and a
        // newline are 12 bytes, so 2 are taken from position 9.
        summary.renamedFiles = last.mid(9, last.size() - 10).toInt(&ok);
        if (ok)
            summary.state = RenameJournal::State::Finished;
    }
}

} // namespace

JournalStore::JournalStore(const QString &folder)
    : folderPath(folder.isEmpty() ? QDir::currentPath() + QStringLiteral("/journal") : folder)
{
    // pathOf() joins by plain appending and needs this slash.
    if (!folderPath.endsWith(QLatin1Char('/')))
        folderPath += QLatin1Char('/');
}

QString JournalStore::pathOf(const QString &name) const
{
    return folderPath + name;
}

QVector<JournalStore::Summary> JournalStore::list() const
{
    // Sorting by name is sorting by age, because create() pads the start time to a fixed width.
    QStringList names
        = QDir(folderPath)
              .entryList({ QStringLiteral("*") + suffix }, QDir::Files | QDir::Hidden, QDir::Name);
    QVector<Summary> summaries;
    summaries.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        Summary summary;
        summary.name = name;
        QFile file;
        QString why;
        // A file that cannot be opened is still listed, with readable false; those who choose
        // among the summaries have to test that first.
        if (openRegular(pathOf(name), file, &why)) {
            readHead(file.read(512), summary);
            // The closing line is far shorter than 64 bytes, so the cost of a listing does not
            // grow with the plans. A smaller file is read again from its start.
            if (file.size() > 64)
                file.seek(file.size() - 64);
            else
                file.seek(0);
            readTail(file.read(64), summary);
        }
        summaries.append(summary);
    }
    return summaries;
}

JournalStore::Summary JournalStore::lastUndoable() const
{
    // With no such run, value(0) gives a default Summary, whose name is empty.
    return undoable().value(0);
}

QVector<JournalStore::Summary> JournalStore::undoable() const
{
    const QVector<Summary> summaries = list();
    QVector<Summary> runs;
    for (auto it = summaries.crbegin(); it != summaries.crend(); ++it) {
        if (it->readable && it->kind == RenameJournal::Kind::Run
            && it->state == RenameJournal::State::Finished && it->renamedFiles > 0)
            runs.append(*it);
    }
    return runs;
}

JournalStore::Summary JournalStore::lastRedoable() const
{
    const QVector<Summary> summaries = list();
    Summary found;
    // Goes from the newest run back and overwrites found until a run that still stands ends the
    // walk. With A finished, then B and C undone, it takes C, then B, and stops at A: B is
    // returned. Unfinished runs and those that renamed nothing are passed over and do not end the
    // walk.
    for (auto it = summaries.crbegin(); it != summaries.crend(); ++it) {
        if (!it->readable || it->kind != RenameJournal::Kind::Run)
            continue;
        if (it->state == RenameJournal::State::Undone)
            found = *it;
        else if (it->state == RenameJournal::State::Finished && it->renamedFiles > 0)
            break;
    }
    return found;
}

QString JournalStore::create(qint64 startedMs, const QByteArray &text, QString *error)
{
    const auto failed = [&](const QString &why) {
        if (error)
            *error = tr("The renaming was not started, because its journal could not be "
                        "written to %1: %2")
                         .arg(QDir::toNativeSeparators(folderPath), why);
        return QString();
    };
    if (!QDir().mkpath(folderPath))
        return failed(tr("the folder cannot be created."));
    // Padded to 16 digits, so that text order equals number order: 1700000000000 gives
    // "0001700000000000-0.journal".
    const QString stem = QStringLiteral("%1").arg(startedMs, 16, 10, QLatin1Char('0'));
    for (int n = 0; n < 1000; ++n) {
        const QString name = stem + QLatin1Char('-') + QString::number(n) + suffix;
        QString stopped;
        if (!writeAllowed(name, &stopped))
            return failed(stopped);
        QFile file(pathOf(name));
        // NewOnly never opens an existing file, so two runs started in the same millisecond cannot
        // share a journal. A name already taken leads to the next n; a different failure would
        // only repeat and ends the attempt.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            if (file.exists())
                continue;
            return failed(file.errorString());
        }
        QString why;
        if (!writeAndSync(file, text, &why)) {
            file.close();
            file.remove();
            return failed(why);
        }
        file.close();
        // A new file's name lives in its folder: without this it may be gone after a power cut.
        if (!Platform::syncFolder(folderPath)) {
            QFile::remove(pathOf(name));
            return failed(tr("the folder cannot be synchronised."));
        }
        return name;
    }
    return failed(tr("too many journals were started at the same time."));
}

bool JournalStore::append(const QString &name, const QByteArray &text, QString *error) const
{
    if (!writeAllowed(name, error))
        return false;
    QFile file(pathOf(name));
    QString why;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // The length to go back to when only part of the text gets written, so that the journal still
    // ends in a whole entry.
    const qint64 size = file.size();
    if (!writeAndSync(file, text, &why)) {
        // What got written in part would only be cut at the next start.
        if (file.resize(size))
            writeAndSync(file, QByteArray(), &why);
        if (error)
            *error = why;
        return false;
    }
    return true;
}

bool JournalStore::read(const QString &name, RenameJournal &journal, QString *error) const
{
    QByteArray text;
    // A text that could not be read is not parsed, so journal is left untouched then.
    return readText(name, text, error) && RenameJournal::parse(text, journal, error);
}

bool JournalStore::readText(const QString &name, QByteArray &text, QString *error) const
{
    QFile file;
    QString why;
    if (!openRegular(pathOf(name), file, &why)) {
        if (error)
            *error = why;
        return false;
    }
    // Read in pieces up to the limit: a file that grows while it is read is refused all the same.
    text.clear();
    if (file.size() > maxJournalBytes) {
        if (error)
            *error = QStringLiteral("larger than %1 bytes").arg(maxJournalBytes);
        return false;
    }
    text.reserve(file.size());
    constexpr qint64 chunk = 1 << 20;
    while (!file.atEnd()) {
        // Asks for at most one byte beyond the limit in total: that one byte is enough to notice a
        // file that is too large, and the text never grows further.
        const QByteArray piece = file.read(std::min(chunk, maxJournalBytes + 1 - text.size()));
        // An empty piece may mean the end or a read error; file.error() tells them apart after the
        // loop.
        if (piece.isEmpty())
            break;
        text += piece;
        if (text.size() > maxJournalBytes) {
            if (error)
                *error = QStringLiteral("larger than %1 bytes").arg(maxJournalBytes);
            return false;
        }
    }
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool JournalStore::remove(const QString &name) const
{
    return writeAllowed(name, nullptr) && QFile::remove(pathOf(name));
}

bool JournalStore::cut(const QString &name, qsizetype size, QString *error) const
{
    QFile file(pathOf(name));
    // Tested before the hook, so a call that has nothing to cut does not count as a write.
    if (file.size() <= size)
        return true;
    if (!writeAllowed(name, error))
        return false;
    QString why;
    // ReadWrite, because QFile empties a file that is opened with WriteOnly alone, and the part to
    // keep would be lost.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered) || !file.resize(size)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (!writeAndSync(file, QByteArray(), &why)) {
        if (error)
            *error = why;
        return false;
    }
    return true;
}

void JournalStore::setWriteHook(std::function<bool(const QString &)> hook)
{
    writeHook() = std::move(hook);
}

void JournalStore::setAside(const QString &name) const
{
    // The new ending no longer matches the pattern of list(), which takes the file out of the undo
    // and redo choices.
    QFile::rename(pathOf(name), pathOf(name) + brokenSuffix);
}

void JournalStore::prune() const
{
    const QVector<Summary> summaries = list();
    int runs = 0;
    // Counts from the newest run. An unfinished run uses up one of the kept places but is not
    // deleted itself, however old it is, since recovery still needs it.
    for (auto it = summaries.crbegin(); it != summaries.crend(); ++it) {
        const bool ended = it->state != RenameJournal::State::Unfinished;
        // An undo journal goes only once its run holds what it took back (recovery sees to it).
        if (it->readable && it->kind == RenameJournal::Kind::Run && ++runs > keptRuns && ended)
            remove(it->name);
    }
    QStringList broken = QDir(folderPath)
                             .entryList({ QStringLiteral("*") + brokenSuffix },
                                 QDir::Files | QDir::Hidden, QDir::Name);
    // The names are sorted oldest first, so the oldest go first.
    while (broken.size() > keptRuns)
        QFile::remove(pathOf(broken.takeFirst()));
}
