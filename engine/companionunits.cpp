#include "engine/companionunits.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace {

QStringView extensionOf(QStringView name)
{
    // Looked for from the end by hand: every name of a long list comes here a few times, and
    // an extension is a few characters.
    qsizetype dot = name.size() - 1;
    while (dot > 0 && name.at(dot) != u'.')
        --dot;
    // A leading dot starts a hidden name, not an extension.
    return dot > 0 ? name.mid(dot + 1) : QStringView();
}

// Whether extension is known (lower case) in any case. Every name of a long list meets every
// sidecar extension here: ASCII letters are compared directly, anything else as Qt compares it.
bool sameExtension(QStringView extension, const QString &known)
{
    if (extension.size() != known.size())
        return false;
    for (qsizetype i = 0; i < extension.size(); ++i) {
        char16_t letter = extension.at(i).unicode();
        if (letter >= u'A' && letter <= u'Z')
            letter = char16_t(letter + (u'a' - u'A'));
        if (letter == known.at(i).unicode())
            continue;
        return (letter >= 0x80 || known.at(i).unicode() >= 0x80)
            && extension.compare(known, Qt::CaseInsensitive) == 0;
    }
    return true;
}

bool isListedExtension(QStringView extension, const QStringList &extensions)
{
    if (extension.isEmpty())
        return false;
    for (const QString &known : extensions) {
        if (sameExtension(extension, known))
            return true;
    }
    return false;
}

// A unit's key: its folder, numbered, and its base.
struct UnitKey
{
    int folder;
    QStringView base;
    bool operator==(const UnitKey &other) const
    {
        return folder == other.folder && base == other.base;
    }
};

size_t qHash(const UnitKey &key, size_t seed = 0)
{
    return qHash(key.base, seed) ^ (size_t(key.folder) * 0x9e3779b97f4a7c15ULL);
}

} // namespace

QStringView CompanionUnits::baseOf(QStringView name, const QStringList &sidecarExtensions)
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

bool CompanionUnits::isSidecar(QStringView name, const QStringList &sidecarExtensions)
{
    return isListedExtension(extensionOf(name), sidecarExtensions);
}

QString CompanionUnits::followerName(
    QStringView leaderOldName, QStringView leaderNewName, qsizetype baseLength, QStringView ownName)
{
    const QStringView leaderSuffix = leaderOldName.mid(baseLength);
    QStringView newBase(leaderNewName);
    if (!leaderSuffix.isEmpty() && newBase.endsWith(leaderSuffix))
        newBase.chop(leaderSuffix.size());
    else if (const QStringView extension = extensionOf(newBase); !extension.isEmpty())
        newBase.chop(extension.size() + 1);
    const QStringView ownSuffix = ownName.mid(baseLength);
    QString name;
    name.reserve(newBase.size() + ownSuffix.size());
    name.append(newBase).append(ownSuffix);
    return name;
}

CompanionUnits::CompanionUnits(const QVector<QString> &paths, const QStringList &sidecarExtensions)
{
    const int rows = int(paths.size());
    leaders.fill(-1, rows);
    chainIndexes.resize(rows);
    folderIndexes.fill(-1, rows);
    nextMember.fill(-1, rows);
    cuts.resize(rows + 1);
    // Rows of one folder mostly come together: the folder is looked up only when it changes.
    QHash<QStringView, int> folderNumbers;
    std::vector<int> unitsInFolder;
    QHash<UnitKey, int> lastOfUnit;
    lastOfUnit.reserve(rows);
    std::vector<int> lastMember(size_t(rows), -1); // for a leader, its unit's last row
    QStringView previousFolder;
    int folder = -1;
    for (int row = 0; row < rows; ++row) {
        const QString &path = paths.at(row);
        const qsizetype slash = path.lastIndexOf(u'/');
        const QStringView folderPart = QStringView(path).left(slash < 0 ? 0 : slash);
        if (folder < 0 || folderPart != previousFolder) {
            const auto found = folderNumbers.constFind(folderPart);
            if (found != folderNumbers.cend()) {
                folder = found.value();
            } else {
                folder = int(unitsInFolder.size());
                folderNumbers.insert(folderPart, folder);
                unitsInFolder.push_back(0);
            }
            previousFolder = folderPart;
        }
        const QStringView name = QStringView(path).mid(slash + 1);
        // The unit's last row so far, plus one; 0 for a new unit.
        int &last = lastOfUnit[UnitKey{ folder, baseOf(name, sidecarExtensions) }];
        if (last == 0) {
            // The leader is the unit's first row: it is named before the others.
            lastMember[size_t(row)] = row;
            folderIndexes[row] = unitsInFolder[size_t(folder)]++;
        } else {
            const int previous = last - 1;
            nextMember[previous] = row;
            const int leader = leaders.at(previous) < 0 ? previous : leaders.at(previous);
            leaders[row] = leader;
            lastMember[size_t(leader)] = row;
        }
        last = row + 1;
    }
    int units = 0;
    for (int row = 0; row < rows; ++row) {
        if (leaders.at(row) < 0)
            chainIndexes[row] = units++;
    }
    // A cut before row parts no unit when every unit begun before it has ended before it.
    std::vector<bool> cutBefore(size_t(rows) + 1, true);
    int reach = -1;
    for (int row = 0; row < rows; ++row) {
        cutBefore[size_t(row)] = reach < row;
        if (leaders.at(row) < 0)
            reach = std::max(reach, lastMember[size_t(row)]);
    }
    int next = rows;
    for (int row = rows; row >= 0; --row) {
        if (cutBefore[size_t(row)])
            next = row;
        cuts[row] = next;
    }
}

int CompanionUnits::cutAtOrAfter(int row) const
{
    if (cuts.isEmpty())
        return std::max(row, 0);
    return cuts.at(std::clamp(row, 0, int(cuts.size()) - 1));
}

QVector<int> CompanionUnits::membersOf(int row) const
{
    QVector<int> members;
    if (row < 0 || row >= leaders.size())
        return members;
    for (int member = leaders.at(row) < 0 ? row : leaders.at(row); member >= 0;
         member = nextMember.at(member)) {
        if (member != row)
            members.append(member);
    }
    return members;
}
