#pragma once

#include "rules/rizevavule.h"

// The Format rule kind; its parameters live in FormatEntry and are edited on FormatPage. It may
// read the files' fields and content, so it needs the file's context.
class FormatRule final : public RizevaVule
{
public:
    QString name() const override;
    RuleEntry *createEntry(RulePage *page) const override;
    QString describe(const RuleEntry &entry) const override;
    bool showEntry(RulePage *page, const RuleEntry &entry) const override;
    QString problem(RulePage *page) const override;
    RulePage *createPage(QWidget *parent) const override;
    // Without the file's context every field counts as missing.
    QString apply(const RuleEntry &entry, QString name, int index) const override;
    QString applyWithContext(const RuleEntry &entry, QString name, int index,
        const RuleContext &context, ChainNotes *notes) const override;
    bool readsFileFields() const override;
    bool readsFileFields(const RuleEntry &entry) const override;
    int contentHashes(const RuleEntry &entry) const override;
};
