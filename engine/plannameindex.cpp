/*
 * An open-addressing hash table of item numbers: a search starts at slotOf() and steps on,
 * wrapping at the end, until it meets the name or a free slot. There is no removal, so a free slot
 * proves that the name is absent.
 */
#include "engine/plannameindex.h"

#include <QHashFunctions>

PlanNameIndex::PlanNameIndex(
    const QVector<Item> &items, QString Item::*name, const QVector<int> &folderOf, qsizetype names)
    : items(items)
    , nameField(name)
    , folderOf(folderOf)
{
    // At most half full, so that a probe ends after a slot or two.
    size_t size = 16;
    // For 100 names this gives 256 slots; a power of two lets mask stand in for a division.
    while (size < size_t(names) * 2)
        size *= 2;
    table.assign(size, -1);
    mask = size - 1;
}

size_t PlanNameIndex::slotOf(int folder, const QString &name) const
{
    size_t hash = qHash(name);
    hash ^= size_t(folder) * size_t(0x9e3779b97f4a7c15ULL) + (hash << 6) + (hash >> 2);
    return hash & mask;
}

int PlanNameIndex::find(int folder, const QString &name) const
{
    for (size_t slot = slotOf(folder, name);; slot = (slot + 1) & mask) {
        const int item = table[slot];
        if (item < 0 || holds(item, folder, name))
            return item;
    }
}

void PlanNameIndex::insert(int item)
{
    const int folder = folderOf.at(item);
    const QString &name = items.at(item).*nameField;
    for (size_t slot = slotOf(folder, name);; slot = (slot + 1) & mask) {
        const int held = table[slot];
        // Another name's slot: step on, as find() will.
        if (held >= 0 && !holds(held, folder, name))
            continue;
        if (held < 0) {
            // A full table would leave find() probing forever.
            Q_ASSERT(inserted < qsizetype(mask));
            ++inserted;
        }
        table[slot] = item;
        return;
    }
}
