#pragma once

#include <QList>
#include <QString>

class RizevaVule;

// One rule of the chain: the kind that made it and, in the derived entry types, its parameters.
// Entries are never edited after creation.
class RuleEntry
{
public:
    virtual ~RuleEntry();

    // Each forwards to the kind; an entry without a kind yields an empty string.
    QString name() const;
    QString description() const;
    QString apply(const QString &name, int index) const;

    const RizevaVule *rule = nullptr;
};

namespace Rules {

// Feeds the file name through every entry in order, each with the same row.
QString applyChain(const QList<RuleEntry *> &chain, const QString &fileName, int row);

} // namespace Rules
