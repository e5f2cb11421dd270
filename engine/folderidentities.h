#pragma once

#include "platform/platform.h"

#include <QHash>
#include <QString>

// The identities of one folder's entries, for a run that checks many of its files: read with one
// listing where the folder holds many of the files asked about, each looked up by itself
// otherwise, and wherever the listing cannot vouch for an entry. The renames made in the folder
// since are told to it (renamed()), so it can answer for a name a run's own steps have moved.
class FolderIdentities
{
public:
    // Forgets the folder before and takes folder, of which about files entries will be asked.
    // The listing is used only while it shows the folder `expected` (when valid).
    void reset(const QString &folder, qsizetype files,
        const Platform::FileIdentity &expected = Platform::FileIdentity());

    const QString &folder() const { return folderPath; }
    // Invalid when no entry of that name exists (or existed when the folder was listed).
    Platform::FileIdentity identity(const QString &name) const;
    // The entry from is named to now.
    void renamed(const QString &from, const QString &to);

private:
    QString folderPath;
    QHash<QString, Platform::FileIdentity> entries;
    bool listed = false;
};
