#pragma once

#include "rules/ruleentry.h"

#include <QString>

#include <memory>

// Converts the letters of the name to lower case, to upper case, or upper-cases the first letter
// of every word; optionally leaves the extension (the text from the last dot on) as it is.
class ChangeCaseEntry final : public RuleEntry
{
public:
    std::unique_ptr<RuleEntry> clone() const override;

    // First letters: a character is upper-cased (single-character mapping; a surrogate pair is
    // one character) when it starts the text or follows a character that is not a letter; nothing
    // is lowered. Otherwise the string's own lower- or upper-case conversion. Exactly one mode is
    // expected to be set; with none the name is returned as it is.
    QString applyTo(QString name) const;
    // The text with the first letter of each word upper-cased, as the first-letters mode does.
    static QString upperFirstLetters(const QString &text);
    // The translated name of the mode (context "Rules").
    QString describe() const;

    bool firstLetters = false;
    bool upperCase = false;
    bool lowerCase = true;
    bool ignoreExtension = true;
};
