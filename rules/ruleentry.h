#pragma once

#include "rules/rulecontext.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

class RizevaVule;

// One file's name on its way through the chain, when the chain names many files at once.
struct ChainItem
{
    QString name;
    int row = 0;
    RuleContext context;
    ChainNotes notes;
};

// One rule of the chain: the kind that made it and, in the derived entry types, its parameters.
// Entries are never edited after creation.
class RuleEntry
{
public:
    virtual ~RuleEntry();

    // An equal entry of the same kind, owned by the caller, that shares nothing an apply changes
    // (a compiled expression, a compiled format): a worker thread names files with its own copy
    // of the chain while the window keeps the original.
    virtual std::unique_ptr<RuleEntry> clone() const = 0;

    // Each forwards to the kind; an entry without a kind yields an empty string.
    QString name() const;
    QString description() const;
    QString apply(const QString &name, int index) const;
    QString apply(
        const QString &name, int index, const RuleContext &context, ChainNotes *notes) const;
    // Applies the entry to every item's name, with the same result as apply() on each in turn.
    // An entry whose every call costs far more than a name (a script's trip to its helper)
    // does them in one go.
    virtual void applyToAll(std::vector<ChainItem> &items) const;
    // Whether applyToAll on many names costs much less than as many calls of apply().
    virtual bool appliesInOneGo() const { return false; }

    const RizevaVule *rule = nullptr;
};

namespace Rules {

// Feeds the file name through every entry in order, each with the same row.
QString applyChain(const QList<RuleEntry *> &chain, const QString &fileName, int row);
// The same with the file's context for the kinds that read more than its name; notes (may be
// null) is filled in by them. A context without an original name gets fileName as that.
QString applyChain(const QList<RuleEntry *> &chain, const QString &fileName, int row,
    const RuleContext &context, ChainNotes *notes);
// The same for many files at once: each entry in turn on all of their names. Names and notes are
// those applyChain gives each item; an item without an original name gets its name as that.
void applyChain(const QList<RuleEntry *> &chain, std::vector<ChainItem> &items);
// Whether an entry of the chain names many files much faster in one go (see applyToAll).
bool chainAppliesInOneGo(const QList<RuleEntry *> &chain);
// Whether an entry of the chain reads the files' fields.
bool chainReadsFileFields(const QList<RuleEntry *> &chain);
// The content hashes the entries of the chain need (ContentHashes::Kind flags).
int chainContentHashes(const QList<RuleEntry *> &chain);

} // namespace Rules
