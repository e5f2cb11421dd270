#pragma once

#include "rules/ruleentry.h"

#include <QString>

#include <memory>

// Removes a run of characters from the name, counted from its start or from its end.
class TrimEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override;

    // Start: removes length characters from position on, cut off at the end of the name.
    // End: removes n - position characters from n - length on (n is the name's length), cut off
    // at the end; a length beyond the name counts as the whole name. Never touches anything
    // outside the name.
    QString applyTo(QString name) const;
    // "position - length / " and the direction, translated in context "Rules".
    QString describe() const;

    int position = 0;
    int length = 1;
    bool fromStart = true;
};
