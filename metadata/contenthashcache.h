#pragma once

#include "metadata/contenthashes.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

class QThreadPool;

// The content hashes of files, worked out on worker threads (one file per job, two at a time:
// the disk, not the processor, sets the pace) and kept by path with the file's size and date.
// Lives on the GUI thread and never touches the file system there. MetadataCache owns one and
// hands its hashes out with the files' fields.
class ContentHashCache final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentHashCache)

public:
    explicit ContentHashCache(QObject *parent = nullptr);
    // Stops the work: queued files are dropped, running ones stop at their next piece.
    ~ContentHashCache() override;

    // The hashes of path with at least kinds, or null while they are worked out (the call queues
    // that). Known hashes of another size or date than given (-1 and null: not known) are handed
    // out and worked out again.
    const FileHashes *hashes(
        const QString &path, int kinds, qint64 size = -1, const QDateTime &modified = {});
    // Works the hashes of every path it holds out again, with the same kinds, when the file's
    // size or date now differs (the fields' reader saw it changed).
    void refresh(const QString &path, qint64 size, const QDateTime &modified);
    // Queues each path that lacks one of the kinds.
    void request(const QStringList &paths, int kinds);
    // Each path has the kinds (or could not be read) and none is being worked out.
    bool isSettled(const QStringList &paths, int kinds) const;
    bool isIdle() const { return outstanding == 0; }
    // Files whose content was read since the cache was made (tests and the benchmark count them).
    int filesHashed() const { return hashedCount; }
    void clear();

Q_SIGNALS:
    void hashesChanged(const QStringList &paths);
    // The last outstanding file has been hashed.
    void settled();

private:
    struct Entry
    {
        FileHashes hashes;
        int wanted = 0; // the kinds asked for so far
        bool busy = false;
    };
    struct Shared;

    void queue(const QString &path, Entry &entry);
    void take(const QString &path, const FileHashes &hashes, quint64 generation);

    QHash<QString, Entry> entries;
    QThreadPool *pool;
    std::shared_ptr<Shared> shared;
    int outstanding = 0;
    int hashedCount = 0;
};
