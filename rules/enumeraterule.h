#pragma once

#include "rules/rizevavule.h"

// The Enumerate rule kind; its parameters live in EnumerateEntry and are edited on EnumeratePage.
class EnumerateRule final : public RizevaVule
{
public:
    QString name() const override;
    RuleEntry *createEntry(RulePage *page) const override;
    QString describe(const RuleEntry &entry) const override;
    bool showEntry(RulePage *page, const RuleEntry &entry) const override;
    RulePage *createPage(QWidget *parent) const override;
    QString apply(const RuleEntry &entry, QString name, int index) const override;
};
