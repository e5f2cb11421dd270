#include "engine/journalstore.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const QLatin1String suffix(".journal");
const QLatin1String brokenSuffix(".broken");

bool syncFile(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_WIN
    return FlushFileBuffers(HANDLE(_get_osfhandle(file.handle())));
#else
    return ::fsync(file.handle()) == 0;
#endif
}

// A new file's name lives in its folder: without this the file may be gone after a power cut.
bool syncFolder(const QString &path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path)
    return true;
#else
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (handle < 0)
        return false;
    const bool synced = ::fsync(handle) == 0;
    ::close(handle);
    return synced;
#endif
}

// The head's first lines: magic and version, kind, start time.
void readHead(const QByteArray &head, JournalStore::Summary &summary)
{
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
    summary.startedMs
        = lines.at(2).startsWith("started\t") ? lines.at(2).mid(8).toLongLong(&ok) : 0;
    summary.readable = ok;
}

void readTail(const QByteArray &tail, JournalStore::Summary &summary)
{
    if (tail.endsWith("\nundone\n")) {
        summary.state = RenameJournal::State::Undone;
        return;
    }
    const qsizetype lineStart = tail.lastIndexOf('\n', tail.size() - 2) + 1;
    const QByteArray last = tail.mid(lineStart);
    bool ok = false;
    if (lineStart > 0 && last.startsWith("finished\t") && last.endsWith('\n')) {
        summary.renamedFiles = last.mid(9, last.size() - 10).toInt(&ok);
        if (ok)
            summary.state = RenameJournal::State::Finished;
    }
}

} // namespace

JournalStore::JournalStore(const QString &folder)
    : folderPath(folder.isEmpty() ? QDir::currentPath() + QStringLiteral("/journal") : folder)
{
    if (!folderPath.endsWith(QLatin1Char('/')))
        folderPath += QLatin1Char('/');
}

QString JournalStore::pathOf(const QString &name) const
{
    return folderPath + name;
}

QVector<JournalStore::Summary> JournalStore::list() const
{
    QStringList names
        = QDir(folderPath)
              .entryList({ QStringLiteral("*") + suffix }, QDir::Files | QDir::Hidden, QDir::Name);
    QVector<Summary> summaries;
    summaries.reserve(names.size());
    for (const QString &name : std::as_const(names)) {
        Summary summary;
        summary.name = name;
        QFile file(pathOf(name));
        if (file.open(QIODevice::ReadOnly)) {
            readHead(file.read(512), summary);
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
    const QVector<Summary> summaries = list();
    for (auto it = summaries.crbegin(); it != summaries.crend(); ++it) {
        if (it->readable && it->kind == RenameJournal::Kind::Run
            && it->state == RenameJournal::State::Finished && it->renamedFiles > 0)
            return *it;
    }
    return Summary();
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
    const QString stem = QStringLiteral("%1").arg(startedMs, 16, 10, QLatin1Char('0'));
    for (int n = 0; n < 1000; ++n) {
        const QString name = stem + QLatin1Char('-') + QString::number(n) + suffix;
        QFile file(pathOf(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (file.exists())
                continue;
            return failed(file.errorString());
        }
        if (file.write(text) != text.size() || !syncFile(file)) {
            const QString why = file.errorString();
            file.close();
            file.remove();
            return failed(why);
        }
        file.close();
        if (!syncFolder(folderPath)) {
            QFile::remove(pathOf(name));
            return failed(tr("the folder cannot be synchronised."));
        }
        return name;
    }
    return failed(tr("too many journals were started at the same time."));
}

bool JournalStore::append(const QString &name, const QByteArray &text, QString *error) const
{
    QFile file(pathOf(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(text) != text.size()
        || !syncFile(file)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool JournalStore::read(const QString &name, RenameJournal &journal, QString *error) const
{
    QFile file(pathOf(name));
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return RenameJournal::parse(file.readAll(), journal, error);
}

bool JournalStore::remove(const QString &name) const
{
    return QFile::remove(pathOf(name));
}

void JournalStore::setAside(const QString &name) const
{
    QFile::rename(pathOf(name), pathOf(name) + brokenSuffix);
}

void JournalStore::prune() const
{
    const QVector<Summary> summaries = list();
    int runs = 0;
    for (auto it = summaries.crbegin(); it != summaries.crend(); ++it) {
        const bool ended = it->state != RenameJournal::State::Unfinished;
        if (it->readable && it->kind == RenameJournal::Kind::Run) {
            if (++runs > keptRuns && ended)
                remove(it->name);
        } else if (it->readable && ended) {
            remove(it->name);
        }
    }
    QStringList broken = QDir(folderPath)
                             .entryList({ QStringLiteral("*") + brokenSuffix },
                                 QDir::Files | QDir::Hidden, QDir::Name);
    while (broken.size() > keptRuns)
        QFile::remove(pathOf(broken.takeFirst()));
}
