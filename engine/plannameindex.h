#pragma once

#include "engine/renameplan.h"

#include <QString>
#include <QVector>

#include <vector>

// Finds a plan's items by one of their names (the old or the new) within their folder, while the
// plan is built. The names stay in the items; the index keeps only item numbers, about eight
// bytes a name, where a hash of strings per folder kept a key and a node for every name.
//
// The items and folders are the caller's and must not move while the index is used; an item's
// name and folder must stay as they were at its insert. Inserting a name that is there already
// in that folder replaces its item. Holds at most the number of names it was made for.
class PlanNameIndex
{
public:
    using Item = RenamePlan::Item;

    PlanNameIndex(const QVector<Item> &items, QString Item::*name, const QVector<int> &folderOf,
        qsizetype names);

    // The item of that name in the folder; -1 when there is none.
    int find(int folder, const QString &name) const;
    bool contains(int folder, const QString &name) const { return find(folder, name) >= 0; }
    void insert(int item);

private:
    size_t slotOf(int folder, const QString &name) const;
    bool holds(int item, int folder, const QString &name) const
    {
        return folderOf.at(item) == folder && items.at(item).*nameField == name;
    }

    const QVector<Item> &items;
    QString Item::*nameField;
    const QVector<int> &folderOf;
    std::vector<int> table; // item numbers, -1 for a free slot
    size_t mask = 0;
    qsizetype inserted = 0;
};
