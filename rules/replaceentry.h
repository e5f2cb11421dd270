#pragma once

#include "rules/ruleentry.h"

#include <QRegExp>
#include <QString>

#include <memory>
#include <optional>

// Replaces every occurrence of a text or of a regular expression in the name.
class ReplaceEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override;

    // Plain: left to right, without overlapping; the replacement is never searched again.
    // Regular expression (classic QRegExp syntax, greedy): \1 to \9 in the replacement stand for
    // the captured groups; a match of length zero inserts the replacement and the search moves on
    // by one character; a pattern that does not compile changes nothing. Both compare letter case
    // unless ignoreCase is set. An empty search text inserts the replacement before every
    // character and after the last one.
    QString applyTo(QString name) const;
    // "'search' - 'replacement'", and " / Ignore case" (translated in context "Rules") when set.
    QString describe() const;

    // Why the pattern does not compile as a regular expression (the expression's own text), or
    // an empty string when it does.
    static QString expressionError(const QString &pattern);

    QString searchText;
    QString replaceText;
    bool isRegExp = false;
    bool ignoreCase = false;

private:
    // The compiled expression, kept for the next name: a run applies one entry to every file.
    const QRegExp &expression() const;
    mutable std::optional<QRegExp> compiled;
};
