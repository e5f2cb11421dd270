/*
 * Declares a rule without data of its own: settings come in with the entry or page passed to a
 * call, so one object can serve many entries.
 */
#pragma once

#include "rules/rizevavule.h"

// The Script rule kind; its script lives in ScriptEntry and is edited on ScriptPage.
class ScriptRule final : public RizevaVule
{
public:
    QString name() const override;
    RuleEntry *createEntry(RulePage *page) const override;
    QString describe(const RuleEntry &entry) const override;
    bool showEntry(RulePage *page, const RuleEntry &entry) const override;
    QString problem(RulePage *page) const override;
    RulePage *createPage(QWidget *parent) const override;
    QString apply(const RuleEntry &entry, QString name, int index) const override;
    QString applyWithContext(const RuleEntry &entry, QString name, int index,
        const RuleContext &context, ChainNotes *notes) const override;
    // Answers for the kind as a whole; the overload below tells whether one entry really asks for
    // the fields.
    bool readsFileFields() const override;
    bool readsFileFields(const RuleEntry &entry) const override;
};
