#pragma once

#include "platform/platform.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QStringList>

#include <atomic>

// Files a scan found, in the order found: folders[i] is the identity of the folder that held
// paths[i] when it was read.
struct FoundFiles
{
    QStringList paths;
    QList<Platform::FileIdentity> folders;
};
Q_DECLARE_METATYPE(FoundFiles)

// Finds the files that one acquisition adds to the file list. Each path given stands for itself
// (not filtered) and keeps its place among them, unless it names a folder (a link to one is
// followed): then for every file below it whose name matches one of the patterns, as wildcards
// against the whole name in any letter case; "*.*" and "*" match every name, with or without an
// extension. Only regular files are taken; symbolic links and hidden entries (names starting with
// ".") are left out, and such folders are not entered. A folder's files come first, then its
// subfolders, each in natural name order (NaturalOrder). A found path is the given path, "/" and
// the path below it, as a directory iterator spells it. A path that names nothing is not taken: it
// is counted (missingCount) and logged, one line each.
//
// A name whose bytes do not survive the trip through the file-name encoding (on Linux: is not
// valid UTF-8) cannot be held in a QString, and a row for it would name another file. It is never
// taken: each such path, and each such folder with all below it, is skipped with one log line
// that shows its bytes escaped.
//
// run() does the work once, on whichever thread calls it; cancel() and foundCount() may be called
// from any thread meanwhile.
class FolderScan final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderScan)

public:
    // Paths in the file system's encoding (nativePath); patterns as the name filter holds them.
    FolderScan(
        const QList<QByteArray> &paths, const QStringList &patterns, QObject *parent = nullptr);
    ~FolderScan() override;

    // Whether the subfolders of a folder are entered (the default); set before run().
    void setRecursive(bool on) { recursive = on; }

    // Emits filesFound for every batch (a few thousand files, or what was found within a short
    // while) and finished at the end, after a cancel too.
    void run();
    // run() stops before its next entry.
    void cancel();
    bool isCancelled() const;
    // Files found so far.
    qsizetype foundCount() const;
    // True once run() has emitted its last batch.
    bool isDone() const;
    // Paths given that named nothing in the file system.
    qsizetype missingCount() const;

    // A path as the scan wants it, and the text a path's bytes are shown as in the log: bytes
    // that are not part of valid UTF-8, and control characters, as \xHH; a backslash doubled.
    static QByteArray nativePath(const QString &path);
    static QString escapedPath(const QByteArray &path);
    // True when the path names a folder, or a link to one.
    static bool isFolder(const QByteArray &path);
    // True when the path names anything, a link whose target is gone included.
    static bool pathExists(const QByteArray &path);

Q_SIGNALS:
    void filesFound(const FoundFiles &files);
    void finished();

private:
    class NameFilter;
    struct Batch;

    void takePath(const QByteArray &path, Batch &batch);
    void scanFolder(const QByteArray &path, Batch &batch);
    void logSkipped(const QByteArray &path) const;

    QList<QByteArray> inputPaths;
    QStringList namePatterns;
    bool recursive = true;
    std::atomic<bool> cancelled{ false };
    std::atomic<bool> done{ false };
    std::atomic<qsizetype> found{ 0 };
    std::atomic<qsizetype> missing{ 0 };
};
