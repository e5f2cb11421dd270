#pragma once

#include "platform/platform.h"

#include <QListWidgetItem>

// A row of the file list. Its data under Qt::UserRole is the file's path, held apart from the
// shown roles: the path is never displayed, so changing it tells the view nothing (a view told
// of a change lays out and repaints all its rows), only the list's index of stored paths.
//
// Its display text is worked out when the view asks for it (ListWidgetFiles::displayText): the
// file's name, or the name the preview gave the row; no row keeps a text of its own.
//
// The row also remembers the new name the rule chain last gave its file, so that the rename run
// after a preview does not work every name out again.
//
// While the preview shows the rename plan, the row also holds its file's status in the plan and,
// for a file that will not be renamed as shown, the reason as its tooltip. They are read through
// the roles below; setting them tells the view nothing, the preview repaints once for all rows.
// The preview's name and status hold for the preview they were given in (the list's preview
// stamp): when the preview goes off, every row forgets them at once.
class FileListItem final : public QListWidgetItem
{
public:
    enum Role {
        CurrentNameRole = Qt::UserRole + 1, // the file's name now (QString)
        PlanStatusRole, // RenamePlan::Status as int; no value while the preview is off
        PlanMarkRole, // true for a row that will not be renamed as shown (its tooltip says why)
        PlanKindRole // how the plan got the row's new name (PlanKind as int)
    };
    enum class PlanKind : qint8 {
        Chain, // as the rule chain gives it
        Numbered, // the chain's name was taken: the plan numbered it
        ByHand // the user's own name
    };

    explicit FileListItem(const QString &path);

    // The row as a FileListItem, or null for a row of another type.
    static FileListItem *of(QListWidgetItem *item)
    {
        return item && item->type() == UserType ? static_cast<FileListItem *>(item) : nullptr;
    }

    // The stored path of any row; without a detour through QVariant for a FileListItem.
    static QString pathOf(const QListWidgetItem *item);

    // The name kept by keepNewName for this version of the chain, this row and this place among
    // the rows of its folder, if the path has not changed since; null otherwise.
    const QString *newName(quint64 chainVersion, int row, int folderRow = -1) const
    {
        return row == newNameRow && folderRow == newNameFolderRow && chainVersion == newNameChain
            ? &chainedName
            : nullptr;
    }
    // note says what the user should know of the name (fields the file lacks); empty for most.
    void keepNewName(quint64 chainVersion, int row, const QString &name, const QString &note = {},
        int folderRow = -1);
    // The folderRow the kept name was made for.
    int newNameFolder() const { return newNameFolderRow; }
    // The note kept with the name; valid where newName() is.
    const QString &newNameNote() const { return chainedNote; }

    // The user's own new name for the row, which the chain no longer changes; empty for a row
    // the chain names. It goes with the row's file: a new path drops it.
    const QString &handName() const { return ownName; }
    void setHandName(const QString &name) { ownName = name; }

    // The folder the file was listed in, as it was when the row was added: the rename run renames
    // nothing in a folder that has been replaced since (by a link or another folder).
    const Platform::FileIdentity &folderIdentity() const { return listedFolder; }
    void setFolderIdentity(const Platform::FileIdentity &identity) { listedFolder = identity; }

    // status is a RenamePlan::Status; reason is empty for a file renamed as shown, and marks the
    // row otherwise.
    void setPlanStatus(int status, const QString &reason, PlanKind kind = PlanKind::Chain);
    void clearPlanStatus();

    // The name the preview shows for the row; null when it has given none in the current preview.
    void setPreviewName(const QString &name);
    const QString *previewName() const;

    // Where the row goes in ListWidgetFiles::reorder: rows compare by it alone.
    void setSortRank(int rank) { sortRank = rank; }
    bool operator<(const QListWidgetItem &other) const override;

    QListWidgetItem *clone() const override;
    QVariant data(int role) const override;
    void setData(int role, const QVariant &value) override;

private:
    void setPath(const QString &path);
    bool isCurrent(quint32 stamp) const;

    QString filePath;
    QString chainedName;
    QString chainedNote;
    int newNameRow = -1;
    int newNameFolderRow = -1;
    quint64 newNameChain = 0;
    Platform::FileIdentity listedFolder;
    QString planReason;
    QString ownName;
    QString shownName;
    quint32 nameStamp = 0; // the preview stamp shownName was given in
    quint32 planStamp = 0; // the preview stamp planStatus was given in
    int sortRank = 0;
    qint8 planStatus = -1; // none
    PlanKind planKind = PlanKind::Chain;
};
