#pragma once

#include "platform/platform.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVector>

// What the folders of a plan hold, as the plan asks for it.
class FolderContents
{
public:
    virtual ~FolderContents();

    // True when the folder has an entry of exactly that name (a link counts, whatever it
    // points to).
    virtual bool contains(const QString &folder, const QString &name) = 0;
    // The longest file name the folder accepts, in the units FileRenamer::encodedLength counts.
    virtual int nameLimit(const QString &folder) = 0;
    // True when the two names are one entry: where the file system ignores letter case, a
    // case-only change of a name finds the file itself.
    virtual bool isSameEntry(const QString &folder, const QString &name, const QString &other) = 0;
    // The folder's identity now (see Platform::fileIdentity).
    virtual Platform::FileIdentity identity(const QString &folder) = 0;
    // Tells how many names will be asked of a folder, before the first is asked: a folder asked
    // for many names is read once as a whole.
    virtual void expect(const QString &folder, int names) { Q_UNUSED(folder) Q_UNUSED(names) }
    // Every name of the folder when it has been read as a whole, else null (then ask contains).
    virtual const QSet<QString> *allNames(const QString &folder)
    {
        Q_UNUSED(folder)
        return nullptr;
    }
};

// The folders on disk. A folder asked for many names is listed once; for a few names each is
// looked up by itself, so a handful of files from a folder of a million costs nothing.
class DiskFolderContents final : public FolderContents
{
public:
    // Reads ahead what a plan of these files will ask: lists the folders that hold many of
    // them, and reads every folder's identity. Meant for another thread while the caller works
    // the new names out; the object is then handed back whole.
    void prefetch(const QVector<QString> &folders);

    bool contains(const QString &folder, const QString &name) override;
    int nameLimit(const QString &folder) override;
    bool isSameEntry(const QString &folder, const QString &name, const QString &other) override;
    Platform::FileIdentity identity(const QString &folder) override;
    void expect(const QString &folder, int names) override;
    const QSet<QString> *allNames(const QString &folder) override;

private:
    struct Folder
    {
        QSet<QString> names;
        Platform::FileIdentity identity;
        bool listed = false;
        bool identityRead = false;
        int nameLimit = -1;
    };
    Folder &folderAt(const QString &path);

    QHash<QString, Folder> folders;
};
