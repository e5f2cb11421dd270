#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// Listed files of one folder that share a base name ("IMG_0001.CR2", "IMG_0001.JPG",
// "IMG_0001.xmp", "IMG_0001.JPG.xmp") form one unit: the rule chain runs once, for the unit's
// first listed file, its leader, and the others take that file's new base name with their own
// extensions. A unit is numbered as one file: its leader's place among the leaders is the index
// the chain counts it by.
class CompanionUnits
{
public:
    CompanionUnits() = default;
    // paths[i] is listed row i, its folder and name; sidecarExtensions are lower case, without a
    // dot.
    CompanionUnits(const QVector<QString> &paths, const QStringList &sidecarExtensions);

    // The row whose new base name row takes, or -1 when row leads its unit (or is alone).
    int leaderOf(int row) const { return leaders.value(row, -1); }
    // For a leader: its index among the leaders, and among the leaders of its folder. The row
    // itself for an index out of range.
    int chainIndexOf(int row) const { return chainIndexes.value(row, row); }
    int folderIndexOf(int row) const { return folderIndexes.value(row, -1); }
    // The other listed rows of row's unit, in list order (empty for a file alone).
    QVector<int> membersOf(int row) const;
    bool isEmpty() const { return leaders.isEmpty(); }
    // The first row at or after row where the rows can be cut in two parts without parting a
    // unit; the number of rows when there is none.
    int cutAtOrAfter(int row) const;

    // What the files of a unit share: the name without its last extension, and without a
    // sidecar's extension before that ("IMG_1.JPG.xmp" and "IMG_1.xmp" both give "IMG_1").
    static QStringView baseOf(QStringView name, const QStringList &sidecarExtensions);
    static bool isSidecar(QStringView name, const QStringList &sidecarExtensions);
    // The new name of a file of the unit whose base is baseLength characters long: the leader's
    // new base (its new name without what followed the base in its old name, or else without
    // its extension), then what follows the base in the file's own name.
    static QString followerName(QStringView leaderOldName, QStringView leaderNewName,
        qsizetype baseLength, QStringView ownName);

private:
    QVector<int> leaders;
    QVector<int> chainIndexes;
    QVector<int> folderIndexes;
    QVector<int> nextMember; // the next row of the same unit, or -1
    QVector<int> cuts; // for each row, the first row at or after it that parts no unit
};
