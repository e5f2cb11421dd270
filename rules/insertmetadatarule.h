#pragma once

#include "rules/rizevavule.h"

// The Insert Metadata rule kind; its parameters live in InsertMetadataEntry and are edited on
// InsertMetadataPage. It reads the files' fields, so it needs the file's context.
class InsertMetadataRule final : public RizevaVule
{
public:
    QString name() const override;
    RuleEntry *createEntry(RulePage *page) const override;
    QString describe(const RuleEntry &entry) const override;
    bool showEntry(RulePage *page, const RuleEntry &entry) const override;
    RulePage *createPage(QWidget *parent) const override;
    // Without the file's context every field counts as missing.
    QString apply(const RuleEntry &entry, QString name, int index) const override;
    QString applyWithContext(const RuleEntry &entry, QString name, int index,
        const RuleContext &context, ChainNotes *notes) const override;
    bool readsFileFields() const override;
};
