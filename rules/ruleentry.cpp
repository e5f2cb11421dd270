#include "rules/ruleentry.h"

#include "rules/rizevavule.h"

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

namespace Rules {

QString applyChain(const QList<RuleEntry *> &chain, const QString &fileName, int row)
{
    QString name = fileName;
    for (const RuleEntry *entry : chain)
        name = entry->apply(name, row);
    return name;
}

} // namespace Rules
