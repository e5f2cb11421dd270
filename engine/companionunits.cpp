#include "engine/companionunits.h"

#include <QHash>

namespace {

QStringView extensionOf(QStringView name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A leading dot starts a hidden name, not an extension.
    return dot > 0 ? name.mid(dot + 1) : QStringView();
}

bool isListedExtension(QStringView extension, const QStringList &extensions)
{
    if (extension.isEmpty())
        return false;
    for (const QString &known : extensions) {
        if (extension.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

QStringView CompanionUnits::baseOf(const QString &name, const QStringList &sidecarExtensions)
{
    QStringView base(name);
    const QStringView extension = extensionOf(base);
    if (extension.isEmpty())
        return base;
    base.chop(extension.size() + 1);
    if (isListedExtension(extension, sidecarExtensions)) {
        const QStringView inner = extensionOf(base);
        if (!inner.isEmpty())
            base.chop(inner.size() + 1);
    }
    return base;
}

bool CompanionUnits::isSidecar(const QString &name, const QStringList &sidecarExtensions)
{
    return isListedExtension(extensionOf(name), sidecarExtensions);
}

QString CompanionUnits::followerName(const QString &leaderOldName, const QString &leaderNewName,
    qsizetype baseLength, const QString &ownName)
{
    const QStringView leaderSuffix = QStringView(leaderOldName).mid(baseLength);
    QStringView newBase(leaderNewName);
    if (!leaderSuffix.isEmpty() && newBase.endsWith(leaderSuffix))
        newBase.chop(leaderSuffix.size());
    else if (const QStringView extension = extensionOf(newBase); !extension.isEmpty())
        newBase.chop(extension.size() + 1);
    return newBase + QStringView(ownName).mid(baseLength);
}

CompanionUnits::CompanionUnits(const QVector<QString> &folders, const QVector<QString> &names,
    const QStringList &sidecarExtensions)
{
    const qsizetype rows = names.size();
    leaders.fill(-1, rows);
    chainIndexes.resize(rows);
    folderIndexes.fill(-1, rows);
    nextMember.fill(-1, rows);
    firstMember.resize(rows);
    // One look-up per row: the unit's key is its folder and base, in one string.
    QHash<QString, int> lastOfUnit;
    lastOfUnit.reserve(rows);
    for (qsizetype row = 0; row < rows; ++row) {
        const QString key = folders.at(row) + QChar(0) + baseOf(names.at(row), sidecarExtensions);
        auto found = lastOfUnit.find(key);
        if (found == lastOfUnit.end()) {
            firstMember[row] = int(row);
            lastOfUnit.insert(key, int(row));
        } else {
            nextMember[found.value()] = int(row);
            firstMember[row] = firstMember.at(found.value());
            found.value() = int(row);
        }
    }
    // The leader is the unit's first row: it is named before the others.
    for (qsizetype row = 0; row < rows; ++row) {
        if (firstMember.at(row) != row)
            leaders[row] = firstMember.at(row);
    }
    QHash<QString, int> unitsInFolder;
    int units = 0;
    for (qsizetype row = 0; row < rows; ++row) {
        if (leaders.at(row) >= 0)
            continue;
        chainIndexes[row] = units++;
        folderIndexes[row] = unitsInFolder[folders.at(row)]++;
    }
}

QVector<int> CompanionUnits::membersOf(int row) const
{
    QVector<int> members;
    if (row < 0 || row >= firstMember.size())
        return members;
    for (int member = firstMember.at(row); member >= 0; member = nextMember.at(member)) {
        if (member != row)
            members.append(member);
    }
    return members;
}
