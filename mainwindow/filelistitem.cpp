/*
 * Keeps a row's path, its names and its plan state, and answers the view's questions about them
 * role by role. A new path, set through Qt::UserRole, drops the kept and the user's own names and
 * updates the index of ListWidgetFiles. The preview's name and status are stored with the list's
 * stamp and count only while it is unchanged, so a row must be in its list before it is given
 * them.
 */
#include "mainwindow/filelistitem.h"

#include "mainwindow/listwidgetfiles.h"

FileListItem::FileListItem(const QString &path)
    : QListWidgetItem(nullptr, UserType)
    , filePath(path)
{
    // Only while the preview shows is there an editor to open (FileListDelegate).
    setFlags(flags() | Qt::ItemIsEditable);
}

QString FileListItem::pathOf(const QListWidgetItem *item)
{
    if (!item)
        return QString();
    // The cast relies on the type number alone, so no other item class in the list may use
    // UserType.
    if (item->type() == UserType)
        return static_cast<const FileListItem *>(item)->filePath;
    return item->data(Qt::UserRole).toString();
}

void FileListItem::setPath(const QString &path)
{
    // The index is told both paths, so the old one has to outlive the assignment.
    const QString previous = filePath;
    filePath = path;
    chainedName.clear();
    chainedNote.clear();
    ownName.clear();
    // No real row is -1, so newName() returns null until keepNewName() is called again.
    newNameRow = -1;
    if (auto *files = qobject_cast<ListWidgetFiles *>(listWidget()))
        files->replaceStoredPath(previous, filePath);
}

void FileListItem::keepNewName(
    quint64 chainVersion, int row, const QString &name, const QString &note, int folderRow)
{
    // newName() needs row, folder row and chain version all to match: a name kept for row 3 is not
    // given out once the row has moved to 4.
    chainedName = name;
    chainedNote = note;
    newNameRow = row;
    newNameFolderRow = folderRow;
    newNameChain = chainVersion;
}

QListWidgetItem *FileListItem::clone() const
{
    auto *copy = new FileListItem(filePath);
    // Qt's assignment copies data and flags, but neither the type nor the list. The members follow
    // by hand, and a new member needs its line here. The chain's name is left out: the copy's
    // newNameRow is -1, so it would not be given out.
    static_cast<QListWidgetItem &>(*copy) = *this;
    copy->listedFolder = listedFolder;
    copy->planReason = planReason;
    copy->chainedNote = chainedNote;
    copy->planStatus = planStatus;
    copy->planKind = planKind;
    copy->ownName = ownName;
    copy->shownName = shownName;
    copy->nameStamp = nameStamp;
    copy->planStamp = planStamp;
    copy->sortRank = sortRank;
    return copy;
}

bool FileListItem::isCurrent(quint32 stamp) const
{
    const auto *files = qobject_cast<const ListWidgetFiles *>(listWidget());
    // Outside a ListWidgetFiles there is no stamp to compare with, so what the row holds counts as
    // current.
    return !files || files->previewStamp() == stamp;
}

void FileListItem::setPlanStatus(int status, const QString &reason, PlanKind kind)
{
    planStatus = qint8(status);
    planReason = reason;
    planKind = kind;
    if (const auto *files = qobject_cast<const ListWidgetFiles *>(listWidget()))
        planStamp = files->previewStamp();
}

void FileListItem::setPreviewName(const QString &name)
{
    shownName = name;
    if (const auto *files = qobject_cast<const ListWidgetFiles *>(listWidget()))
        nameStamp = files->previewStamp();
}

const QString *FileListItem::previewName() const
{
    // Null means no name was given; an empty but non-null name still counts as one.
    return !shownName.isNull() && isCurrent(nameStamp) ? &shownName : nullptr;
}

bool FileListItem::operator<(const QListWidgetItem &other) const
{
    if (other.type() != UserType)
        return QListWidgetItem::operator<(other);
    return sortRank < static_cast<const FileListItem &>(other).sortRank;
}

void FileListItem::clearPlanStatus()
{
    planStatus = -1;
    planReason.clear();
    planKind = PlanKind::Chain;
}

QVariant FileListItem::data(int role) const
{
    // Status 0 is a real one; only negative values mean none.
    const bool planned = planStatus >= 0 && isCurrent(planStamp);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (const auto *files = qobject_cast<const ListWidgetFiles *>(listWidget()))
            return files->displayText(*this);
        return data(CurrentNameRole);
    case Qt::UserRole:
        return filePath;
    case CurrentNameRole:
        // "/a/b.txt" has its last slash at 2, so the name starts at 3; without a slash, -1 + 1
        // takes the whole path.
        return filePath.mid(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    case PlanStatusRole:
        return planned ? QVariant(int(planStatus)) : QVariant();
    case PlanMarkRole:
        return planned && !planReason.isEmpty();
    case PlanKindRole:
        return int(planned ? planKind : PlanKind::Chain);
    case Qt::ToolTipRole:
        if (planned && !planReason.isEmpty())
            return planReason;
        break;
    default:
        break;
    }
    return QListWidgetItem::data(role);
}

void FileListItem::setData(int role, const QVariant &value)
{
    // Kept from the base class, which would report a change to the view.
    if (role == Qt::UserRole)
        setPath(value.toString());
    else
        QListWidgetItem::setData(role, value);
}
