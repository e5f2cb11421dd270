#include "metadata/metadatacache.h"

#include "metadata/metadatareader.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace {

// Files per worker task: enough to make the hand-over cheap, few enough that the first rows of a
// preview fill in soon.
constexpr int filesPerTask = 32;
// How long arrived fields are collected before the preview hears of them.
constexpr int changedIntervalMs = 40;

} // namespace

MetadataCache::MetadataCache(QObject *parent)
    : QObject(parent)
    , stopping(std::make_shared<std::atomic<bool>>(false))
{
    pool.setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
    changedTimer.setSingleShot(true);
    changedTimer.setInterval(changedIntervalMs);
    connect(&changedTimer, &QTimer::timeout, this, &MetadataCache::emitChanged);
    clock.start();
}

MetadataCache::~MetadataCache()
{
    stopping->store(true);
    pool.clear();
    pool.waitForDone();
}

const FileMetadata *MetadataCache::fields(const QString &path)
{
    auto found = entries.find(path);
    if (found == entries.end()) {
        found = entries.insert(path, Entry());
        queue(path, *found);
        return nullptr;
    }
    if (!found->hasFields)
        return nullptr;
    if (!found->busy && clock.elapsed() - found->confirmedAt >= recheckMs)
        queue(path, *found);
    return &found->fields;
}

void MetadataCache::recheck(const QStringList &paths)
{
    for (const QString &path : paths) {
        auto found = entries.find(path);
        if (found == entries.end())
            found = entries.insert(path, Entry());
        if (!found->busy)
            queue(path, *found);
    }
}

bool MetadataCache::isSettled(const QStringList &paths) const
{
    return std::all_of(paths.cbegin(), paths.cend(), [this](const QString &path) {
        const auto found = entries.constFind(path);
        return found != entries.cend() && found->hasFields && !found->busy;
    });
}

void MetadataCache::clear()
{
    entries.clear();
    changed.clear();
    outstanding -= int(queued.size());
    queued.clear();
}

void MetadataCache::queue(const QString &path, Entry &entry)
{
    entry.busy = true;
    queued.append(Job{ path, entry.hasFields, entry.fields.size, entry.fields.modified });
    ++outstanding;
    if (!startPending) {
        // The lookups of one preview come in a burst; they go out together after it.
        startPending = true;
        QMetaObject::invokeMethod(this, &MetadataCache::startQueued, Qt::QueuedConnection);
    }
}

void MetadataCache::startQueued()
{
    startPending = false;
    for (qsizetype first = 0; first < queued.size(); first += filesPerTask) {
        const QList<Job> jobs = queued.mid(first, filesPerTask);
        pool.start([this, jobs, stop = stopping] {
            QList<Result> results;
            results.reserve(jobs.size());
            for (const Job &job : jobs) {
                if (stop->load())
                    return;
                Result result{ job.path, false, FileMetadata() };
                if (job.check) {
                    qint64 size = -1;
                    QDateTime modified;
                    result.unchanged = MetadataReader::fileStamp(job.path, size, modified)
                        && size == job.size && modified == job.modified;
                }
                if (!result.unchanged)
                    result.fields = MetadataReader::readFile(job.path);
                results.append(std::move(result));
            }
            // The cache waits for its workers before it goes, so it is still there to post to.
            QMetaObject::invokeMethod(
                this, [this, results] { takeResults(results); }, Qt::QueuedConnection);
        });
    }
    queued.clear();
}

void MetadataCache::takeResults(const QList<Result> &results)
{
    const qint64 now = clock.elapsed();
    for (const Result &result : results) {
        --outstanding;
        const auto found = entries.find(result.path);
        if (found == entries.end())
            continue; // forgotten meanwhile
        found->busy = false;
        found->confirmedAt = now;
        if (result.unchanged)
            continue;
        found->fields = result.fields;
        found->hasFields = true;
        ++readCount;
        changed.append(result.path);
    }
    if (outstanding > 0) {
        if (!changed.isEmpty() && !changedTimer.isActive())
            changedTimer.start();
        return;
    }
    changedTimer.stop();
    emitChanged();
    Q_EMIT settled();
}

void MetadataCache::emitChanged()
{
    if (changed.isEmpty())
        return;
    QStringList paths;
    paths.swap(changed);
    Q_EMIT fieldsChanged(paths);
}
