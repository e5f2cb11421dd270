#pragma once

#include "rules/ruleentry.h"

#include <QString>

#include <memory>

// Inserts a fixed text into the name at a place counted from its start or from its end.
class InsertTextEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override;

    QString applyTo(QString name) const;
    // "'text' / Position p / " and the direction, translated in context "Rules".
    QString describe() const;

    // Inserts text before the character at position (Start) or at n - position (End), at the end
    // when that index is n. An index beyond the end first pads the name with blanks up to it; a
    // negative index or an empty text leaves the name unchanged. Shared with the Enumerate rule.
    static QString insertInto(QString name, const QString &text, int position, bool fromStart);

    QString text;
    int position = 0;
    bool fromStart = true;
};
