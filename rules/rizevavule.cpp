/*
 * Supplies the defaults for a rule kind that works on the name alone: no page problem, no file
 * fields and no content hashes.
 */
#include "rules/rizevavule.h"

#include <utility>

RizevaVule::~RizevaVule() = default;

QString RizevaVule::applyWithContext(
    const RuleEntry &entry, QString name, int index, const RuleContext &, ChainNotes *) const
{
    return apply(entry, std::move(name), index);
}

QString RizevaVule::problem(RulePage *) const
{
    return QString();
}

bool RizevaVule::readsFileFields() const
{
    return false;
}

bool RizevaVule::readsFileFields(const RuleEntry &) const
{
    // A virtual call, so overriding the overload above also answers for each entry.
    return readsFileFields();
}

int RizevaVule::contentHashes(const RuleEntry &) const
{
    return 0;
}
