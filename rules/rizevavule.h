#pragma once

#include <QString>

class QWidget;
class RuleEntry;
class RulePage;
struct ChainNotes;
struct RuleContext;

// A rule kind: stateless, one object per kind. Each kind names itself, builds its editor page,
// captures a page's values into a new entry, describes an entry in one line and applies an entry
// to a file name. All state of a rule lives in its entries.
class RizevaVule
{
public:
    virtual ~RizevaVule();

    // The display name, translated in context "Rules".
    virtual QString name() const = 0;
    // A new entry (owned by the caller) with the values the page's widgets hold now; null for a
    // null page. The page is not changed.
    virtual RuleEntry *createEntry(RulePage *page) const = 0;
    // The one-line "Properties" text of an entry of this kind.
    virtual QString describe(const RuleEntry &entry) const = 0;
    // Sets the page's widgets to the entry's values, so that createEntry would make an equal entry;
    // false (the page unchanged) when the page or the entry is of another kind.
    virtual bool showEntry(RulePage *page, const RuleEntry &entry) const = 0;
    // Why the page's values make no valid entry, for the user; empty when they do.
    virtual QString problem(RulePage *page) const;
    // A new, retranslated editor page with the given parent.
    virtual RulePage *createPage(QWidget *parent) const = 0;
    // The name after this entry's rule; index is the file's row, counted from 0.
    virtual QString apply(const RuleEntry &entry, QString name, int index) const = 0;
    // The same with what is known about the file, for kinds that read more than its name; notes
    // (never null) collects what the caller must know about the result. By default the name alone.
    virtual QString applyWithContext(const RuleEntry &entry, QString name, int index,
        const RuleContext &context, ChainNotes *notes) const;
    // Whether apply reads the file's fields: a run must then wait until they are known.
    virtual bool readsFileFields() const;
    // The same for one entry of this kind; readsFileFields() by default.
    virtual bool readsFileFields(const RuleEntry &entry) const;
    // The content hashes an entry needs (ContentHashes::Kind flags); none by default.
    virtual int contentHashes(const RuleEntry &entry) const;
};
