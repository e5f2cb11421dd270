#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The small layer over the operating system that the core needs. One implementation per OS:
// platform_linux.cpp here, platform_windows.cpp compiled only on Windows.
namespace Platform {

// The user's roaming application-data folder, "/" separators: the generic data location
// ("~/.local/share") on Linux, CSIDL_APPDATA on Windows. Empty when it cannot be determined.
QString roamingAppDataPath();

// The text of the "OS version" start-up line: on Linux the distribution's name and the kernel
// ("Debian GNU/Linux 12 (bookworm) - linux 6.1.0"), on Windows the version and the edition
// ("6.1 - Workstation").
QString osVersionText();

// The processor architecture as the update service expects it ("x64", "arm64", ...), and the
// system type ("linux", "windows").
QString systemArchitecture();
QString systemType();

// Which file system entry a path names, read without following a link: two paths with equal,
// valid identities name the same entry. Tells a folder apart from the one, or the link, that
// replaced it under the same path.
//
// A file system may give a deleted entry's number to the next one made, so the kind of entry
// (folder, link, file) is part of the identity: a link made where a folder was deleted is never
// that folder. An identity read back from a file may not know its kind; kinds are compared only
// where both are known.
struct FileIdentity
{
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
    quint16 kind = 0; // the system's type bits of the entry; 0 when not known

    bool operator==(const FileIdentity &other) const
    {
        return valid == other.valid && device == other.device && inode == other.inode
            && (kind == 0 || other.kind == 0 || kind == other.kind);
    }
    bool operator!=(const FileIdentity &other) const { return !(*this == other); }
};
// Invalid when the entry does not exist or cannot be read.
FileIdentity fileIdentity(const QString &path);

// Every entry name of the folder, decoded from the file system's encoding (a name that does not
// decode cleanly holds U+FFFD). False, with names unchanged, when the folder cannot be read.
bool listFolderNames(const QString &path, QSet<QString> &names);

// Every entry of the folder with its identity as one listing gives it (the listing's entry
// numbers), for checking many files of one folder without a look-up each. An entry the listing
// cannot vouch for has an invalid identity and is to be looked up by itself: a folder (it may be
// a mount point, listed with the number of the folder it covers), an entry of unknown kind or
// without a number. False, with entries unchanged, when the folder cannot be read, holds more than
// maxEntries entries, or lies on a file system whose listing numbers may differ from its entries'
// own (overlays, network and user-space file systems): every entry is to be looked up then.
// folder receives the identity of the folder listed.
bool listFolderIdentities(const QString &path, qsizetype maxEntries,
    QHash<QString, FileIdentity> &entries, FileIdentity &folder);

// Writes the folder's entries (the names renamed in it) to the disk, so they survive a power cut
// with the journal that says they were made. False when the folder cannot be opened or synced.
bool syncFolder(const QString &path);

// A folder whose files are renamed by name. Its name limit is asked once for all its files, and on
// POSIX systems the folder stays open, so a run over thousands of files does not walk the same
// path again for each of them.
class RenameFolder
{
    Q_DISABLE_COPY_MOVE(RenameFolder)

public:
    explicit RenameFolder(const QString &path);
    ~RenameFolder();

    const QString &path() const { return folderPath; }
    // Longest file name (in bytes of the file system's encoding) the folder accepts.
    int maxFileNameLength() const { return nameLimit; }
    // The entry the folder was opened as: compared with the identity recorded when its files
    // were listed, it tells whether the path still names that folder. Invalid when it could not
    // be opened.
    FileIdentity identity() const;
    // Where the opened folder is now: its path, unless the folder has been moved since it was
    // opened (renames relative to an open folder follow it there).
    QString currentPath() const;

    // Renames the file oldName to newName without ever replacing or copying: fails when newName
    // exists. On failure returns false and sets errorText (when given) to the system's reason.
    // A change of letter case alone is a real rename, also where the file system ignores case;
    // where that detour fails half way and cannot go back, leftAt gets the name the file has now.
    // beforeDetour, when given, is told the temporary name such a detour is about to use, before
    // the file gets it (a journal writes it down); returning false stops the rename there, with
    // the reason it set.
    using Detour = std::function<bool(const QString &temporary, QString *why)>;
    bool rename(const QString &oldName, const QString &newName, QString *errorText = nullptr,
        QString *leftAt = nullptr, const Detour &beforeDetour = {});

private:
    QString folderPath;
    int nameLimit = 255;
#ifndef Q_OS_WIN
    int handle = -1; // the open folder
    int openError = 0; // why the folder could not be opened
#endif
};

// The processor clock of the calling thread, for reading from another thread: how much a worker
// has worked, as opposed to how long it has waited for a processor.
struct ThreadClock
{
    qint64 id = -1; // -1: none
};
ThreadClock currentThreadClock();
// The processor time in nanoseconds the clock's thread has used so far; -1 when it cannot be read
// (the thread has ended, or the system has no such clock).
qint64 threadCpuTime(ThreadClock clock);

// A helper program that works for this one, spoken to over a socket: the program gets its end
// of the socket as descriptor 3, and nothing else of this process (its other descriptors are
// closed on exec). Start helpers from a thread that lives as long as the process: a helper that
// limits itself with limitThisProcess dies with the thread that started it.
class HelperProcess
{
    Q_DISABLE_COPY_MOVE(HelperProcess)

public:
    HelperProcess() = default;
    // Kills a helper still running.
    ~HelperProcess();

    // False, with errorText set, when the program cannot be started.
    bool start(const QString &program, const QStringList &arguments, QString *errorText);
    bool isStarted() const;
    // The whole of data, or false when the helper has gone or the deadline (a steady-clock time in
    // nanoseconds, see steadyNowNs) has passed.
    bool write(const QByteArray &data, qint64 deadlineNs);
    // Exactly size bytes into data, or false when the helper has gone or the deadline has passed.
    bool read(char *data, qint64 size, qint64 deadlineNs);
    // Ends the helper (at once, if it still runs) and waits for it; then how it ended.
    void stop();
    // After stop(): the exit code it returned, or -1 when it was killed by a signal.
    int exitCode() const { return endCode; }

private:
    qint64 pid = -1;
    int socket = -1;
    bool gone = false; // its end of the socket closed
    int endCode = -1;
};
// The steady clock in nanoseconds, the deadlines of HelperProcess are given in.
qint64 steadyNowNs();

// What a helper does to itself first, before it reads any work: its address space and processor
// time get hard limits (0: none), and it dies when the thread that started it ends; it ends at
// once when parentPid is no longer its parent. False when a limit could not be set.
bool limitThisProcess(qint64 addressSpaceBytes, int processorSeconds, qint64 parentPid);
// Once the address space is near its limit, a fault (an allocation that failed and was not
// checked) ends the process with exitCode instead of a crash; any other fault stays a crash.
void exitOnFaultNearLimit(qint64 addressSpaceBytes, int exitCode);
// The most memory the process has held at once, in bytes.
qint64 peakMemoryOfThisProcess();
// The processor time the process has used so far, in nanoseconds.
qint64 processorTimeOfThisProcess();

// Auto-start at login: on Linux an XDG autostart entry, on Windows the Run registry value.
// `exec` is the command line to start (program path and arguments).
bool autoStartEnabled(const QString &program, const QString &arguments);
// Writes or removes the entry; returns false when it could not be changed.
bool setAutoStart(bool on, const QString &program, const QString &arguments);

} // namespace Platform
