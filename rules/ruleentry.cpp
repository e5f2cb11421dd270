/*
 * Carries file names through a chain of rules, one file at a time or entry by entry over many
 * files. Each entry hands itself to its kind, which makes the new name from the old one, and that
 * name is what the next entry gets. An empty chain returns the name as it was, while an entry
 * without a kind replaces it with an empty string.
 */
#include "rules/ruleentry.h"

#include "rules/rizevavule.h"

#include <algorithm>

RuleEntry::~RuleEntry() = default;

QString RuleEntry::name() const
{
    return rule ? rule->name() : QString();
}

QString RuleEntry::description() const
{
    return rule ? rule->describe(*this) : QString();
}

QString RuleEntry::apply(const QString &name, int index) const
{
    return rule ? rule->apply(*this, name, index) : QString();
}

QString RuleEntry::apply(
    const QString &name, int index, const RuleContext &context, ChainNotes *notes) const
{
    return rule ? rule->applyWithContext(*this, name, index, context, notes) : QString();
}

void RuleEntry::applyToAll(std::vector<ChainItem> &items) const
{
    for (ChainItem &item : items)
        item.name = apply(item.name, item.row, item.context, &item.notes);
}

namespace Rules {

QString applyChain(const QList<RuleEntry *> &chain, const QString &fileName, int row)
{
    QString name = fileName;
    for (const RuleEntry *entry : chain)
        name = entry->apply(name, row);
    return name;
}

QString applyChain(const QList<RuleEntry *> &chain, const QString &fileName, int row,
    const RuleContext &context, ChainNotes *notes)
{
    ChainNotes ignored;
    ChainNotes *collected = notes ? notes : &ignored;
    const RuleContext *used = &context;
    // The caller's context is const, so a copy takes the original name; it is made only when that
    // name is null.
    RuleContext filled;
    if (context.originalName.isNull()) {
        filled = context;
        filled.originalName = fileName;
        used = &filled;
    }
    QString name = fileName;
    for (const RuleEntry *entry : chain)
        name = entry->apply(name, row, *used, collected);
    return name;
}

void applyChain(const QList<RuleEntry *> &chain, std::vector<ChainItem> &items)
{
    // This has to come before the first entry, which overwrites item.name.
    for (ChainItem &item : items) {
        if (item.context.originalName.isNull())
            item.context.originalName = item.name;
    }
    for (const RuleEntry *entry : chain)
        entry->applyToAll(items);
}

bool chainAppliesInOneGo(const QList<RuleEntry *> &chain)
{
    return std::any_of(chain.cbegin(), chain.cend(),
        [](const RuleEntry *entry) { return entry->appliesInOneGo(); });
}

bool chainReadsFileFields(const QList<RuleEntry *> &chain)
{
    return std::any_of(chain.cbegin(), chain.cend(),
        [](const RuleEntry *entry) { return entry->rule && entry->rule->readsFileFields(*entry); });
}

int chainContentHashes(const QList<RuleEntry *> &chain)
{
    // Each kind of hash is a bit, so entries that need the same one add it once: 1, 2 and 1 again
    // give 3.
    int kinds = 0;
    for (const RuleEntry *entry : chain)
        kinds |= entry->rule ? entry->rule->contentHashes(*entry) : 0;
    return kinds;
}

} // namespace Rules
