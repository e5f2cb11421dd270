#pragma once

#include "metadata/filemetadata.h"
#include "metadata/metadatasource.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class ContentHashCache;
class QThreadPool;

// The fields of the listed files, read once on worker threads and kept by path together with
// the file's size and modification date. Lives on the GUI thread; lookups never touch the file
// system there.
//
// A lookup of an unknown path returns null and queues the file; several files are read at once,
// and their fields come back in batches (fieldsChanged). A known file is handed out at once; when
// it was last confirmed longer ago than the recheck interval, a worker looks at its size and date
// again, and reads it again when they changed. recheck() does that for given files at once (the
// rename run before it starts), and isSettled() says when all of them are known and confirmed.
//
// A file whose reading does not end within the read limit (a reader caught in a loop by a
// hostile file) is given up: it gets no fields, the reason goes to the debug log, and the other
// files of its batch are read again elsewhere. Its thread cannot be stopped and is left to it.
//
// The reads together hold no more memory than the memory budget (256 MiB by default), by the
// estimate of each read's cost: a read that does not fit waits for its turn, without counting
// against the read limit. A given-up read's share is given back, though its thread keeps it.
class MetadataCache final : public QObject, public MetadataSource
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MetadataCache)

public:
    using Reader = std::function<FileMetadata(const QString &path)>;

    explicit MetadataCache(QObject *parent = nullptr);
    // Stops the reading: files not yet started are dropped, running ones are waited for, except
    // those given up.
    ~MetadataCache() override;

    const FileMetadata *fields(const QString &path) override;
    // Worked out by the content hash cache; worked out again when the file's fields are.
    const FileHashes *hashes(const QString &path, int kinds) override;

    // Queues a look at every path: unknown files are read, known ones are confirmed or read again;
    // files that lack one of the hashKinds (ContentHashes::Kind flags) are hashed.
    void recheck(const QStringList &paths, int hashKinds = 0);
    // No path is being read, confirmed or hashed, and each has been asked for since it was last
    // forgotten.
    bool isSettled(const QStringList &paths, int hashKinds = 0) const;
    // Nothing is being read, confirmed or hashed at all.
    bool isIdle() const;

    // How long a confirmed file is handed out before it is looked at again; 0 looks at it on every
    // lookup. Two seconds by default: long enough for one preview of many files to confirm each
    // file once, short enough that a file changed in another program is seen at the next refresh.
    void setRecheckInterval(int milliseconds) { recheckMs = milliseconds; }
    // How long one file may take to read; ten seconds by default.
    void setReadLimit(int milliseconds);
    // The function that reads a file, MetadataReader::readFile by default; set before any lookup.
    void setReader(Reader reader) { readFile = std::move(reader); }
    // The function that estimates the memory a read of a file holds at most,
    // MetadataReader::readCost by default; set before any lookup.
    void setCostEstimate(std::function<qint64(const QString &path)> estimate)
    {
        costOf = std::move(estimate);
    }
    // The memory all reads together may hold.
    void setMemoryBudget(qint64 bytes);
    // Files whose content was read since the cache was made (tests and the benchmark count them).
    int filesRead() const { return readCount; }
    int filesHashed() const;
    // Forgets every file.
    void clear();

Q_SIGNALS:
    // The fields of these paths are new or have changed; collected over a short time, so a
    // preview is told a few times a second at most.
    void fieldsChanged(const QStringList &paths);
    // The last outstanding read or check has finished (emitted after fieldsChanged).
    void settled();

private:
    struct Entry
    {
        FileMetadata fields;
        qint64 confirmedAt = 0; // on the cache's clock
        bool hasFields = false;
        bool busy = false; // a read or check is queued or running
    };
    struct Job
    {
        QString path;
        bool check = false; // read only when size or date differ from these
        qint64 size = -1;
        QDateTime modified;
    };
    struct Result
    {
        QString path;
        bool unchanged = false; // a check that found the file as it was
        FileMetadata fields;
    };
    struct Task;
    struct Shared;

    void queue(const QString &path, Entry &entry);
    void startQueued();
    void runTask(const std::shared_ptr<Task> &task);
    void takeResults(const std::shared_ptr<Task> &task, const QList<Result> &results);
    void applyResults(const QList<Result> &results);
    void giveUpStuckReads();
    void emitChanged();
    void noteChanged(const QStringList &paths);
    void emitSettledWhenIdle();

    QHash<QString, Entry> entries;
    QList<Job> queued;
    QList<std::shared_ptr<Task>> running;
    QStringList changed;
    QThreadPool *pool = nullptr; // owned, unless a thread in it was given up
    ContentHashCache *hashCache = nullptr;
    std::shared_ptr<Shared> shared;
    Reader readFile;
    std::function<qint64(const QString &path)> costOf;
    QTimer changedTimer;
    QTimer watchdog;
    QElapsedTimer clock;
    int outstanding = 0; // queued or running jobs
    int recheckMs = 2000;
    int readLimitMs = 10000;
    int readCount = 0;
    int givenUp = 0;
    bool startPending = false;
};
