#pragma once

#include "rules/rizevavule.h"

// The Replace rule kind; its parameters live in ReplaceEntry and are edited on ReplacePage.
class ReplaceRule final : public RizevaVule
{
public:
    QString name() const override;
    RuleEntry *createEntry(RulePage *page) const override;
    QString describe(const RuleEntry &entry) const override;
    bool showEntry(RulePage *page, const RuleEntry &entry) const override;
    RulePage *createPage(QWidget *parent) const override;
    QString problem(RulePage *page) const override;
    QString apply(const RuleEntry &entry, QString name, int index) const override;
};
